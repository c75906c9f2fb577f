// The real window backend's main loop with a 4-column play screen open, its match clock
// running and nothing touched, for TK_IDLE_SECONDS (30 by default): the CPU it takes as a
// share of one core, and the process's peak RSS. Needs a display (bench/run_all.sh starts
// Xvfb).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/registry/screen_registry.h"
#include "core/analytics_tracker.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "core/game_manager.h"
#include "model/gambling.h"
#include "platform/backend/sdl_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"

namespace tk = Vessora::Tallykeep::V2;

namespace {

// User plus system time of the whole process, all threads included, since it started. Callers
// subtract two readings to get the cost of a span.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark for the process, so it covers
  // start-up and screen loading as well as the idle loop.
  return double(usage.ru_maxrss) / 1024.0;
}

std::shared_ptr<tk::Gambling> FourPlayerGame() {
  auto gambling = std::make_shared<tk::Gambling>();
  gambling->SetGame(tk::Game::Outros);
  gambling->SetType(tk::Type::Running);
  gambling->SetNumberOfMatches(3);
  gambling->SetTypePlayers(tk::TypePlayers::Single);
  gambling->SetNumberOfPlayers(4);
  gambling->SetPlayers({{0, {"Ana"}}, {1, {"Bia"}}, {2, {"Caio"}}, {3, {"Duda"}}});
  return gambling;
}

// SDL runs timer callbacks on a thread of their own, so this one just queues an event, which SDL
// allows from any thread. Returning 0 cancels the timer, which makes it fire once.
Uint32 Quit(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

void BM_IdlePlayScreenInWindow(benchmark::State& state) {
  const char* configured = std::getenv("TK_IDLE_SECONDS");
  const double seconds = configured ? std::atof(configured) : 30.0;
  platform::Assets::SetRoot(TK_ASSETS_DIR);
  tk::AppConfig::Load();
  auto dataDir = std::filesystem::temp_directory_path() / ("tallykeep-idle-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  platform::DataFolder::Set(dataDir);
  for (auto _ : state) {
    platform::SdlBackend host;
    if (!host.Open("Tallykeep", 540, 960)) {
      // The break leads to the code after the loop, so the data folder is removed on this path
      // too.
      state.SkipWithError("no display");
      break;
    }
    auto& engine = host.GetEngine();
    tk::RegisterScreens(engine.Screens());
    engine.Screens().Register("Boot", [](platform::Object&) {});
    tk::StartAppCore(engine);
    engine.LoadScreenNow("Boot");
    host.Frame();
    tk::GameManager::Instance().SetCurrentGambling(FourPlayerGame());
    engine.LoadScreenNow("PlayG4");
    host.Frame();
    // Started after the screens are loaded, so that set-up doesn't eat into the idle time. Run
    // then holds this thread until the quit event arrives.
    SDL_AddTimer(Uint32(seconds * 1000), Quit, nullptr);
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = SDL_GetPerformanceCounter();
    host.Run();
    const double wall = double(SDL_GetPerformanceCounter() - wallBefore) / double(SDL_GetPerformanceFrequency());
    // Divides by the measured time, not the requested one: 0.6 s of CPU over 30 s gives 2 %. Work
    // on several threads adds up.
    state.counters["cpu_pct_of_one_core"] = 100.0 * (CpuSeconds() - cpuBefore) / wall;
    state.counters["idle_s"] = wall;
  }
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
  std::filesystem::remove_all(dataDir);
}
// One iteration already lasts the whole idle period, so repeats would multiply the wait. Real time
// is reported because a loop that mostly sleeps uses little CPU time.
BENCHMARK(BM_IdlePlayScreenInWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
