/*
 * Checks how a match's running time is counted, stored and shown. The tests advance the clock by
 * running frames or simulated background time, then compare the time in the record, which has
 * hours, with the label, which has only minutes and seconds.
 */
#include "platform/data/settings.h"
#include "scoring/match_controller.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

class ScoringMatchClockTest : public ScoringTest {
 protected:
  void PlayTruco() { Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"})); }
  std::string MatchTime() { return gambling().Matches().back()->Time().value_or(""); }
  std::string Clock() { return engine().FindByName("Time")->GetComponent<platform::Label>()->Text(); }
  // Whole seconds of the match time.
  int Elapsed() {
    // Relies on the fixed "HH:MM:SS" layout: "01:02:03" gives 3600 + 120 + 3 = 3723.
    std::string t = MatchTime();
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
  }
};

TEST(ScoringMatchTimeTextTest, StoresHoursAndShowsMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* stored;
    const char* shown;
  };
  // Fractions are cut, not rounded (59.99 stays 59), and whole days drop out: 90061 is 86400 +
  // 3661, stored as "01:01:01".
  const Case cases[] = {{0, "00:00:00", "00:00"},     {59.99, "00:00:59", "00:59"},  {3723.4, "01:02:03", "02:03"},
                        {3600, "01:00:00", "00:00"},  {86399, "23:59:59", "59:59"}, {90061, "01:01:01", "01:01"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MatchTimeText(c.seconds), c.stored) << c.seconds;
    EXPECT_EQ(ClockText(c.seconds), c.shown) << c.seconds;
  }
}

TEST_F(ScoringMatchClockTest, AMatchOfOneHourTwoMinutesThreeSecondsIsStoredWithHoursAndShownWithout) {
  PlayTruco();
  // At 60 frames a second, 3723 seconds take 3723 * 60 frames.
  app.backend.Frames(3723 * 60 - 1);  // the screen's first frame already ran
  app.backend.Frame();
  EXPECT_EQ(MatchTime(), "01:02:03");
  EXPECT_EQ(Clock(), "02:03");
}

TEST_F(ScoringMatchClockTest, TimeInTheBackgroundCountsOnlyWhileTheClockRuns) {
  PlayTruco();
  Run(10);
  const int before = Elapsed();
  ASSERT_TRUE(driver().Background(90).ok);
  // One second of slack, as both readings are cut to whole seconds.
  EXPECT_NEAR(Elapsed() - before, 90, 1);
  EXPECT_FALSE(platform::Settings::HasKey(MatchController::kCurrentTimeKey));

  EndMatch();
  const std::string stopped = MatchTime();
  ASSERT_TRUE(driver().Background(90).ok);
  EXPECT_EQ(MatchTime(), stopped);
  EXPECT_FALSE(platform::Settings::HasKey(MatchController::kCurrentTimeKey));
}

TEST_F(ScoringMatchClockTest, TheClockStartsAgainFromZeroForEveryMatch) {
  PlayTruco();
  Run(75);
  EXPECT_EQ(Clock(), "01:15");
  EnterPoints({1, 0});
  EndMatch();
  Press("FinishMatch");
  EXPECT_EQ(Clock(), "00:00");
  EXPECT_EQ(gambling().Matches().front()->Time().value().substr(0, 5), "00:01");
}

}  // namespace
}  // namespace scoring_test
