#pragma once
// Runs the tallykeep executable headless on a script, pointed at a service, and collects what
// it printed.
//
//   auto run = RunApp({.dataDir = dir, .serviceUrl = base, .script = "tap Jogar\nquit\n"});
//   EXPECT_EQ(run.status, 0) << run.err;
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct AppRunOptions {
  std::filesystem::path dataDir;
  // Base address of the web service; the feed and analytics point at it too. Empty: none.
  std::string serviceUrl;
  std::string script;
  // Local start time of the fake clock, "yyyy-MM-ddTHH:mm:ss"; empty for now.
  std::string clock;
  std::vector<std::string> extraArgs;
  // Sent SIGKILL as soon as this file exists, when set.
  std::filesystem::path killWhenExists;
};

struct AppRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

AppRun RunApp(const AppRunOptions& options);
// Runs args[0] (a path) with the rest as its arguments, headless, and collects what it printed.
AppRun RunProgram(std::vector<std::string> args, const std::filesystem::path& killWhenExists = {});

}  // namespace test_support
