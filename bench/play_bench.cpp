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

// The play screen for `groups` open and settled (its fades over, a few clock ticks, so every
// cache is warm).
struct PlayScreen : HeadlessPlayScreen {
  explicit PlayScreen(int groups) : HeadlessPlayScreen(BenchGame(groups), 300) {}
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
