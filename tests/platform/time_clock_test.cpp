/*
 * Tests the clock in fake and real mode under a fixed time zone, so the local results don't depend
 * on the machine.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

class FakeClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // POSIX counts this offset westward: local time is three hours behind UTC, so 12:00 is 15:00
    // UTC.
    setenv("TZ", "<-03>3", 1);
    tzset();
  }
  void TearDown() override {
    // The clock is shared by the whole process, so a fake left on would reach later tests.
    Clock::UseReal();
    unsetenv("TZ");
    tzset();
  }
};

TEST_F(FakeClock, StartsAtTheGivenLocalTimeAndMovesOnlyWhenAdvanced) {
  Clock::UseFake(DateTime(2017, 6, 1, 12, 0, 0));
  ASSERT_TRUE(Clock::IsFake());
  EXPECT_EQ(Clock::NowLocal(), DateTime(2017, 6, 1, 12, 0, 0));
  EXPECT_EQ(Clock::NowLocal().Kind(), DateTimeKind::Local);
  EXPECT_EQ(Clock::NowUtc(), DateTime(2017, 6, 1, 15, 0, 0));
  EXPECT_EQ(Clock::NowUtc().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(Clock::MonotonicSeconds(), 0);

  Clock::Advance(90.5);
  // A negative step is ignored: the total stays at 90.5 seconds, not 85.5.
  Clock::Advance(-5);
  EXPECT_EQ(Clock::NowLocal(), DateTime(2017, 6, 1, 12, 1, 30).AddSeconds(0.5));
  EXPECT_EQ(Clock::MonotonicSeconds(), 90.5);
}

TEST_F(FakeClock, TakesAUniversalStartAsItIs) {
  Clock::UseFake(DateTime(2017, 6, 1, 15, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(Clock::NowLocal(), DateTime(2017, 6, 1, 12, 0, 0));
}

TEST_F(FakeClock, RealModeFollowsTheSystem) {
  Clock::UseFake(DateTime(2017, 6, 1));
  Clock::UseReal();
  EXPECT_FALSE(Clock::IsFake());
  int64_t systemSeconds = std::time(nullptr);
  EXPECT_NEAR(static_cast<double>(Clock::NowUtc().UnixSeconds()), static_cast<double>(systemSeconds), 5.0);
  // UnixSeconds takes a local time's digits as they stand, so the difference is the zone's -10800
  // seconds.
  EXPECT_EQ(Clock::NowLocal().UnixSeconds() - Clock::NowUtc().UnixSeconds(), -3 * 3600);
  double first = Clock::MonotonicSeconds();
  EXPECT_LE(first, Clock::MonotonicSeconds());
}

}  // namespace
}  // namespace platform
