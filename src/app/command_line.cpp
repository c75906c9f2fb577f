#include "app/command_line.h"

namespace Vessora::Tallykeep::V2 {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    std::optional<std::string> v;
    if (arg == "--headless") {
      line.headless = true;
      continue;
    }
    if (arg != "--data-dir" && arg != "--assets" && arg != "--set" && arg != "--clock" && arg != "--script" &&
        arg != "--tour") {
      error = "unknown argument: " + arg;
      return std::nullopt;
    }
    if (!(v = value())) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--data-dir") line.dataDir = *v;
    else if (arg == "--assets") line.assetsDir = *v;
    else if (arg == "--clock") line.clock = *v;
    else if (arg == "--script") line.script = *v;
    else if (arg == "--tour") line.tourDir = *v;
    else {
      size_t eq = v->find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE";
        return std::nullopt;
      }
      line.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    }
  }
  return line;
}

}  // namespace Vessora::Tallykeep::V2
