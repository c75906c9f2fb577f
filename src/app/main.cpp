// The app: command line, configuration, data folder, backend, screens, and the main loop or
// an automation script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/command_line.h"
#include "app/registry/screen_registry.h"
#include "core/app_config.h"
#include "platform/automation/script.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/data/program_folders.h"
#include "platform/services/shared_pictures.h"
#include "platform/time/clock.h"
#include "version.h"

namespace tk = Vessora::Tallykeep::V2;

namespace {

// Without a user data folder, falls back to a folder relative to the current directory.
std::filesystem::path DefaultDataDir() {
  auto folder = platform::UserDataFolder("tallykeep");
  if (folder.empty()) return ".tallykeep";
  // Earlier versions kept the data here (alone, and under scripts/run.sh); a saved game must not
  // be left behind.
  for (auto earlier : {folder.parent_path() / "Vessora" / "Tallykeep", folder / "app"})
    platform::MoveInEarlierData(earlier, folder);
  return folder;
}

// The --assets option wins. The result may be empty or name no folder; main checks it before use.
std::filesystem::path AssetsDir(const tk::CommandLine& line) {
  if (!line.assetsDir.empty()) return line.assetsDir;
  return platform::AssetsBesideProgram("tallykeep");
}

// The result becomes the program's exit status: 2 when the file cannot be opened, otherwise
// whatever RunScript gives.
int RunScriptFile(platform::Host& host, const std::string& path) {
  if (path == "-") return platform::RunScript(host, std::cin, std::cout, std::cerr);
  std::ifstream file(path);
  if (!file) {
    std::cerr << "tallykeep: cannot read the script " << path << "\n";
    return 2;
  }
  return platform::RunScript(host, file, std::cout, std::cerr);
}

// The guided tour shipped with the app, its screenshots written into `dir`.
int RunTour(platform::Host& host, const std::string& dir) {
  auto script = platform::Assets::ReadText("tour.txt");
  if (!script) {
    std::cerr << "tallykeep: the tour script assets/tour.txt is missing\n";
    return 2;
  }
  // Accepts a folder that already exists, so a tour can be repeated into the same one.
  std::filesystem::create_directories(dir);
  std::string text = *script;
  // Puts the folder in place of each $TOUR, 5 being the length of that mark: with dir "out",
  // $TOUR/a.png becomes out/a.png.
  for (size_t at; (at = text.find("$TOUR")) != std::string::npos;) text.replace(at, 5, dir);
  std::istringstream lines(text);
  return platform::RunScript(host, lines, std::cout, std::cerr,
                             [](const std::string& path) { std::cout << "screenshot " << path << "\n"; });
}

void Start(platform::Engine& engine, const tk::CommandLine& line) {
  if (line.follow) tk::StartFollowing(engine, *line.follow);
  else tk::StartApp(engine);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // Skips argv[0], the program's own name.
  auto line = tk::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "tallykeep: " << error << "\n" << tk::kUsage;
    return 2;
  }
  // Answered before assets and data folder are looked at, so both options work without them.
  if (line->help || line->version) {
    std::cout << (line->help ? tk::kUsage : std::string("tallykeep ") + build_info::kVersion + "\n");
    return 0;
  }
  // Logs go to stderr, which leaves stdout to the output of scripts and the tour.
  platform::Log::AddSink(platform::StderrSink(), line->verbose ? platform::LogLevel::Debug : platform::LogLevel::Info);
  auto assets = AssetsDir(*line);
  if (assets.empty() || !std::filesystem::is_directory(assets)) {
    std::cerr << "tallykeep: the app's assets were not found; name their folder with --assets DIR\n";
    return 2;
  }
  platform::Assets::SetRoot(assets);
  tk::AppConfig::Load();
  // Applied after Load, so that the command line's values override the loaded ones, and before any
  // screen starts.
  for (auto& [key, value] : line->settings) tk::AppConfig::Override(key, value);
  // DefaultDataDir, which also moves earlier data in, runs only when no --data-dir is given.
  if (!platform::DataFolder::Set(line->dataDir.empty() ? DefaultDataDir() : std::filesystem::path(line->dataDir))) {
    std::cerr << "tallykeep: cannot use the data folder\n";
    return 2;
  }
  if (auto pictures = platform::UserPicturesFolder(); !pictures.empty())
    platform::SetSharedPicturesFolder(pictures / "Tallykeep");
  // Set before a backend is made, so the app starts at the given time. Text that cannot be parsed
  // ends the program instead of falling back to the real clock.
  if (line->clock) {
    auto start = platform::ParseDateTime(*line->clock, platform::Culture::Invariant);
    if (!start) {
      std::cerr << "tallykeep: --clock needs a date and time such as 2026-12-22T20:00:00\n";
      return 2;
    }
    platform::Clock::UseFake(*start);
  }

  // A tour implies headless, with or without the flag.
  bool headless = line->headless || line->tourDir.has_value();
  if (headless) {
    platform::HeadlessBackend host;
    Start(host.GetEngine(), *line);
    // When both are given, the tour runs and --script is ignored.
    if (line->tourDir) return RunTour(host, *line->tourDir);
    if (!line->script) {
      std::cerr << "tallykeep: --headless needs --script or --tour\n";
      return 2;
    }
    return RunScriptFile(host, *line->script);
  }

  platform::SdlBackend host;
  // A missing display has its own exit status, 3; wrong arguments and unusable files or folders
  // give 2.
  if (!host.Open("Tallykeep", 540, 960)) {
    std::cerr << "tallykeep: no display; run with --headless and a --script\n";
    return 3;
  }
  host.SetIcon("pictures/logo.svg");
  Start(host.GetEngine(), *line);
  // With a script the window stays open only as long as the script runs, and the main loop is not
  // entered.
  if (line->script) return RunScriptFile(host, *line->script);
  host.Run();
  return 0;
}
