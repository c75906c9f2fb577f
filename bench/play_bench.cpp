// The real play screen, headless, with its match clock running and nothing touched: a whole
// frame of the 12-group screen (the engine's step with the app's components, then every
// pixel drawn by the software renderer) beside one opaque fill of the canvas, the frames as
// the app draws them (only what changed), the step alone, and the heap allocations of a
// steady frame of the 4-column and the 12-group screens (every malloc of the process is
// counted, SDL's and FreeType's included).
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
#include "headless_play_screen.h"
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

// The play screen for `groups` open and settled: its fades over and eleven clock ticks, so
// every cache is warm and every digit is in the glyph atlas.
struct PlayScreen : HeadlessPlayScreen {
  explicit PlayScreen(int groups) : HeadlessPlayScreen(BenchGame(groups), 660) {}
};

// A frame drawn whole, as after a screen change: the engine's step, then every pixel.
void BM_PlayScreen12GroupsFrameAndDraw(benchmark::State& state) {
  PlayScreen screen(12);
  TimeFrames(state, [&] {
    screen.renderer->RedrawAll();
    screen.FrameAndDraw();
  });
}
BENCHMARK(BM_PlayScreen12GroupsFrameAndDraw)->Unit(benchmark::kMillisecond);

// The frames as the app draws them with the clock running: only what changed.
void BM_PlayScreen12GroupsFrameAndChangedDraw(benchmark::State& state) {
  PlayScreen screen(12);
  TimeFrames(state, [&] { screen.FrameAndDraw(); });
}
BENCHMARK(BM_PlayScreen12GroupsFrameAndChangedDraw)->Unit(benchmark::kMillisecond);

// The reference: SDL's software renderer filling the whole 720 x 1280 canvas once, opaque,
// on the same kind of surface: the least a frame that touches every pixel can cost.
void BM_ReferenceOneOpaqueCanvasFill(benchmark::State& state) {
  PlayScreen screen(12);
  TimeFrames(state, [&] {
    SDL_SetRenderDrawColor(screen.sdl, 0x1E, 0x6B, 0x52, 255);
    SDL_SetRenderDrawBlendMode(screen.sdl, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(screen.sdl, nullptr);
  });
}
BENCHMARK(BM_ReferenceOneOpaqueCanvasFill)->Unit(benchmark::kMillisecond);

void BM_PlayScreen12GroupsStepOnly(benchmark::State& state) {
  PlayScreen screen(12);
  for (auto _ : state) screen.backend.Frame();
}
BENCHMARK(BM_PlayScreen12GroupsStepOnly)->Unit(benchmark::kMicrosecond);

// Allocations per frame over 10 s of frames (the clock label changes once a second).
void PlayScreenAllocations(benchmark::State& state) {
  PlayScreen screen(static_cast<int>(state.range(0)));
  long frames = 0, before = gAllocations.load();
  long framesWithAllocations = 0, most = 0;
  for (auto _ : state) {
    for (int i = 0; i < 600; ++i) {
      long start = gAllocations.load();
      screen.FrameAndDraw();
      framesWithAllocations += gAllocations.load() != start;
      most = std::max(most, gAllocations.load() - start);
    }
    frames += 600;
  }
  state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
  state.counters["frames_with_allocs_pct"] = 100.0 * double(framesWithAllocations) / double(frames);
  // The clock-tick frame: the one a second that changes anything.
  state.counters["most_allocs_in_a_frame"] = double(most);
}
BENCHMARK(PlayScreenAllocations)->Name("BM_PlayScreenSteadyFrameAllocations")->Arg(4)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
