#pragma once
// Timing of single steps for the benchmarks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Puts the median and the 99th percentile of `millis` into the benchmark's counters.
inline void ReportPercentiles(benchmark::State& state, std::vector<double> millis) {
  if (millis.empty()) return;
  std::sort(millis.begin(), millis.end());
  state.counters["p50_ms"] = millis[millis.size() / 2];
  state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}

// Runs `frame` once per iteration and reports the median and the 99th percentile of the
// single frames, so one slow frame in a hundred shows.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  std::vector<double> millis;
  millis.reserve(1 << 16);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    frame();
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPercentiles(state, std::move(millis));
}
