/*
 * Answers time queries from the system clocks or, while gFake is set, from its stored instant and
 * elapsed seconds. UseFake fills gFake, Advance moves both values together, and UseReal empties
 * it.
 */
#include "platform/time/clock.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace platform {
namespace {

struct FakeTime {
  DateTime utc;
  double elapsedSeconds = 0;
};

std::optional<FakeTime> gFake;

}  // namespace

DateTime Clock::NowUtc() {
  if (gFake) return gFake->utc;
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // Converts to 100-nanosecond ticks whatever period the system clock itself counts in.
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>>(sinceEpoch);
  return DateTime(DateTime::kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime Clock::NowLocal() { return NowUtc().ToLocal(); }

double Clock::MonotonicSeconds() {
  if (gFake) return gFake->elapsedSeconds;
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Clock::UseFake(DateTime localStart) {
  // Replaces any earlier fake, so elapsedSeconds starts at 0 again.
  gFake = FakeTime{localStart.ToUniversal()};
}

void Clock::UseReal() { gFake.reset(); }

bool Clock::IsFake() { return gFake.has_value(); }

void Clock::Advance(double seconds) {
  // In real mode this does nothing.
  if (!gFake || !std::isfinite(seconds) || seconds < 0) return;
  gFake->utc = gFake->utc.AddSeconds(seconds);
  gFake->elapsedSeconds += seconds;
}

}  // namespace platform
