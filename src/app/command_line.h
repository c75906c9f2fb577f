#pragma once
// The app's command line (kUsage lists every option).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vessora::Tallykeep::V2 {

struct CommandLine {
  std::string dataDir;
  std::string assetsDir;
  std::vector<std::pair<std::string, std::string>> settings;
  bool headless = false;
  bool verbose = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> clock;
  std::optional<std::string> script;
  std::optional<std::string> tourDir;
  // A live table's code: follower mode.
  std::optional<std::string> follow;
};

// What --help prints.
extern const char* const kUsage;

// nullopt with `error` set when the arguments are not understood.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

}  // namespace Vessora::Tallykeep::V2
