// The real play screen, headless, with its match clock running and nothing touched: one frame
// of the 12-group screen (the engine's step with the app's components, then a full redraw by
// the software renderer) beside the redraw alone, the step alone, and the heap allocations
// of a steady frame of the 4-column and the 12-group screens (every malloc of the process
// is counted, SDL's and FreeType's included).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/registry/screen_registry.h"
#include "frame_timing.h"
#include "core/analytics_tracker.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "core/game_manager.h"
#include "model/gambling.h"
#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"
#include "shell/play_screen_name.h"

namespace tk = Vessora::Tallykeep::V2;

namespace {
std::atomic<long> gAllocations{0};
}

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

void* malloc(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
}

namespace {

std::shared_ptr<tk::Gambling> Game(int groups) {
  auto gambling = std::make_shared<tk::Gambling>();
  gambling->SetGame(tk::Game::Outros);
  gambling->SetType(tk::Type::Running);
  gambling->SetNumberOfMatches(99);
  gambling->SetTypePlayers(tk::TypePlayers::Single);
  gambling->SetNumberOfPlayers(groups);
  tk::PlayersMap players;
  for (int i = 0; i < groups; ++i) players[i] = {"Jogador " + std::to_string(i + 1)};
  gambling->SetPlayers(players);
  return gambling;
}

// The app's screens on a headless backend, the play screen for `groups` open and settled
// (its fades over), and an offscreen software renderer of the design size.
struct PlayScreen {
  explicit PlayScreen(int groups) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    platform::Assets::SetRoot(TK_ASSETS_DIR);
    tk::AppConfig::Load();
    dataDir = std::filesystem::temp_directory_path() / ("tallykeep-play-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    platform::DataFolder::Set(dataDir);
    platform::Clock::UseFake(platform::DateTime(2026, 12, 22, 20, 0, 0));
    auto& engine = backend.GetEngine();
    tk::RegisterScreens(engine.Screens());
    engine.Screens().Register("Boot", [](platform::Object&) {});
    tk::StartAppCore(engine);
    engine.LoadScreenNow("Boot");
    backend.Frame();
    tk::GameManager::Instance().SetCurrentGambling(Game(groups));
    engine.LoadScreenNow(tk::PlayScreenName(groups, tk::TypePlayers::Single));
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<platform::Renderer>(sdl);
    // Past the screen's fades and a few clock ticks, so every cache is warm.
    for (int i = 0; i < 300; ++i) FrameAndDraw();
  }
  ~PlayScreen() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dataDir);
  }
  void Draw() { renderer->Draw(backend.GetEngine(), 720, 1280); }
  void FrameAndDraw() {
    backend.Frame();
    Draw();
  }

  std::filesystem::path dataDir;
  platform::HeadlessBackend backend;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::Renderer> renderer;
};

void BM_PlayScreen12GroupsFrameAndDraw(benchmark::State& state) {
  PlayScreen screen(12);
  TimeFrames(state, [&] { screen.FrameAndDraw(); });
}
BENCHMARK(BM_PlayScreen12GroupsFrameAndDraw)->Unit(benchmark::kMillisecond);

// The reference: the same frame drawn with no app logic run.
void BM_ReferencePlayScreen12GroupsDrawOnly(benchmark::State& state) {
  PlayScreen screen(12);
  TimeFrames(state, [&] { screen.Draw(); });
}
BENCHMARK(BM_ReferencePlayScreen12GroupsDrawOnly)->Unit(benchmark::kMillisecond);

void BM_PlayScreen12GroupsStepOnly(benchmark::State& state) {
  PlayScreen screen(12);
  for (auto _ : state) screen.backend.Frame();
}
BENCHMARK(BM_PlayScreen12GroupsStepOnly)->Unit(benchmark::kMicrosecond);

// Allocations per frame over 10 s of frames (the clock label changes once a second).
void PlayScreenAllocations(benchmark::State& state) {
  PlayScreen screen(static_cast<int>(state.range(0)));
  long frames = 0, before = gAllocations.load();
  long framesWithAllocations = 0;
  for (auto _ : state) {
    for (int i = 0; i < 600; ++i) {
      long start = gAllocations.load();
      screen.FrameAndDraw();
      framesWithAllocations += gAllocations.load() != start;
    }
    frames += 600;
  }
  state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
  state.counters["frames_with_allocs_pct"] = 100.0 * double(framesWithAllocations) / double(frames);
}
BENCHMARK(PlayScreenAllocations)->Name("BM_PlayScreenSteadyFrameAllocations")->Arg(4)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
