/*
 * Exercises the game mode screen by tapping and holding the plus and minus buttons of its panels,
 * then compares the count labels, the sounds and the current record. The fixture chooses Truco
 * before each test, so a test starts with the running panel selected at one. On a panel that is
 * not selected, the first tap only selects it and the next one steps, which is why many tests tap
 * twice. For holds, a probe component writes down the record's count frame by frame, so the pace
 * of the repeats can be checked afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "setup_test_support.h"

using namespace setup_test;

namespace {

// Records the record's number of matches at the end of every frame's updates.
class MatchesProbe : public platform::Component {
 public:
  // The vector is held by reference, so it has to exist for as long as frames update this probe.
  explicit MatchesProbe(std::vector<int>& trace) : trace_(trace) {}
  void Update(float) override { trace_.push_back(GameManager::Instance().CurrentGambling()->NumberOfMatches()); }

 private:
  std::vector<int>& trace_;
};

class SetupTypeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { s.Choose("Truco"); }
  // The panel has to be on the current screen, since the lookup is followed without a null check.
  std::string Count(const char* panel) {
    return s.app.engine().FindByName(panel)->FindChild("Count")->GetComponent<platform::Label>()->Text();
  }
  // Counts since the app started, so a test that has already made sounds compares with an earlier
  // value.
  int Sounds(const char* clip) { return static_cast<int>(std::count(s.Device().sounds.begin(), s.Device().sounds.end(), clip)); }

  SetupApp s;
};

TEST_F(SetupTypeScreenTest, OpensWithTheRunningPanelAtOneAndTheHeaderOfTheGame) {
  EXPECT_EQ(Count("Running"), "1");
  EXPECT_EQ(Count("BestOf"), "3");
  EXPECT_EQ(s.Current()->Type(), Type::Running);
  EXPECT_EQ(s.Current()->NumberOfMatches(), 1);
  EXPECT_TRUE(s.app.driver.LabelShows("TRUCO"));
  EXPECT_TRUE(s.app.driver.LabelShows("Modo de jogo"));
  // The total is compared, not one clip, so a minus at the lowest count must make no sound at all.
  int sounds = static_cast<int>(s.Device().sounds.size());
  ASSERT_TRUE(s.app.driver.Tap("RunningMinus").ok);
  EXPECT_EQ(Count("Running"), "1");
  EXPECT_EQ(static_cast<int>(s.Device().sounds.size()), sounds);
}

TEST_F(SetupTypeScreenTest, TheOtherPanelIsSelectedByATapAndThenSteps) {
  ASSERT_TRUE(s.app.driver.Tap("BestOfPlus").ok);  // selects the panel, does not step
  EXPECT_EQ(s.Current()->Type(), Type::BestOf);
  EXPECT_EQ(s.Current()->NumberOfMatches(), 3);
  EXPECT_EQ(Count("BestOf"), "3");
  ASSERT_TRUE(s.app.driver.Tap("BestOfPlus").ok);
  EXPECT_EQ(Count("BestOf"), "5");
  EXPECT_EQ(s.Current()->NumberOfMatches(), 5);
  // Two plus taps but one sound: the tap that selected the panel did not play the clip.
  EXPECT_EQ(Sounds("sounds/positive.wav"), 1);
  ASSERT_TRUE(s.app.driver.Tap("RunningMinus").ok);  // back to the running panel, as it was
  EXPECT_EQ(s.Current()->Type(), Type::Running);
  EXPECT_EQ(s.Current()->NumberOfMatches(), 1);
  // A tap on the panel itself selects it too, and its count of 5 has outlived the visit to the
  // other panel.
  ASSERT_TRUE(s.app.driver.Tap("BestOf").ok);
  EXPECT_EQ(s.Current()->Type(), Type::BestOf);
  EXPECT_EQ(s.Current()->NumberOfMatches(), 5);
}

TEST_F(SetupTypeScreenTest, HoldingStepsOnceOnReleaseOrRepeatsEveryFrameAfterOneSecond) {
  struct Case {
    const char* button;
    double seconds;
    int vibrations;
  } cases[] = {{"RunningPlus", 0.5, 0}, {"RunningPlus", 2.0, 1}, {"BestOfMinus", 2.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.seconds));
    // Loading the screen again puts the counts back to their start for each case.
    s.Load("Type");
    // The first tap selects, so the forty that follow all step up from 3 by two. Without this room
    // the held minus would reach the bottom before the repeats asked for below.
    if (std::string(c.button) == "BestOfMinus") {
      s.app.driver.Tap("BestOf");
      for (int i = 0; i < 40; ++i) s.app.driver.Tap("BestOfPlus");
    }
    std::vector<int> trace;
    // Added after the preparing taps, so the trace holds only what the hold does.
    s.app.engine().Instantiate([&trace](platform::Object& o) { o.AddComponent<MatchesProbe>(trace); },
                               *s.app.engine().Roots()[0], "Probe");
    int vibrationsBefore = s.Device().vibrations;
    int start = s.Current()->NumberOfMatches();
    ASSERT_TRUE(s.app.driver.Hold(c.button, c.seconds).ok);
    // Two more frames after the release give the trace samples in which the count must rest.
    s.app.backend.Frames(2);
    EXPECT_EQ(s.Device().vibrations - vibrationsBefore, c.vibrations);
    int direction = std::string(c.button).ends_with("Plus") ? 1 : -1;
    // BestOfMinus gives -1 * 2 = -2 a step, RunningPlus gives 1.
    int step = direction * (std::string(c.button).starts_with("BestOf") ? 2 : 1);
    if (c.vibrations == 0) {
      EXPECT_EQ(s.Current()->NumberOfMatches(), start + step);
      continue;
    }
    // One step per frame once repeating, and the value the release found stays.
    auto first = std::find_if(trace.begin(), trace.end(), [&](int v) { return v != start; });
    ASSERT_NE(first, trace.end());
    int frames = 0;
    // Walks over neighbouring samples until two are equal or the trace ends. For 1, 1, 2, 3, 4, 4
    // it starts at 2 and counts two frames.
    for (auto it = first; it + 1 != trace.end() && *(it + 1) != *it; ++it, ++frames) EXPECT_EQ(*(it + 1) - *it, step);
    EXPECT_GT(frames, 35);  // a second of repeating, or until the count runs out
    EXPECT_EQ(s.Current()->NumberOfMatches(), trace.back());
    // The last sample equals the one two frames before it, so nothing stepped after the release.
    EXPECT_EQ(trace.back(), trace[trace.size() - 3]);
  }
}

TEST_F(SetupTypeScreenTest, TheRunningCountStopsAtNinetyNine) {
  // The first second only waits, which leaves two seconds of repeats for the 98 steps from 1 to
  // 99.
  s.app.driver.Hold("RunningPlus", 3.0);
  EXPECT_EQ(Count("Running"), "99");
  int positives = Sounds("sounds/positive.wav");
  ASSERT_TRUE(s.app.driver.Tap("RunningPlus").ok);
  EXPECT_EQ(Count("Running"), "99");
  EXPECT_EQ(Sounds("sounds/positive.wav"), positives);
  EXPECT_EQ(s.Current()->NumberOfMatches(), 99);
}

TEST_F(SetupTypeScreenTest, ComingBackFromThePlayersScreenStartsOver) {
  s.app.driver.Tap("RunningPlus");
  s.app.driver.Tap("RunningPlus");
  EXPECT_EQ(s.Current()->NumberOfMatches(), 3);
  ASSERT_TRUE(s.app.driver.Tap("Próximo").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "TypePlayers");
  EXPECT_EQ(s.Device().sounds.back(), "sounds/next.wav");
  // Going back loads the mode screen anew, so the 3 chosen before is replaced by the starting
  // count of one.
  ASSERT_TRUE(s.app.driver.Tap("Back").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Type");
  EXPECT_EQ(Count("Running"), "1");
  EXPECT_EQ(s.Current()->NumberOfMatches(), 1);
  ASSERT_TRUE(s.app.driver.Tap("Back").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Main");
}

}  // namespace

namespace {

TEST_F(SetupTypeScreenTest, ASumOrATargetIsARunningGameDecidedByPoints) {
  EXPECT_EQ(s.Current()->decision, GameDecision{});
  ASSERT_TRUE(s.app.driver.Tap("SumPlus").ok);  // selects
  ASSERT_TRUE(s.app.driver.Tap("SumPlus").ok);
  EXPECT_EQ(s.Current()->Type(), Type::Running);
  // The sum panel starts at one as well, and only the second tap stepped it.
  EXPECT_EQ(s.Current()->NumberOfMatches(), 2);
  EXPECT_EQ(s.Current()->decision, (GameDecision{DecisionRule::Sum, 0}));

  // Truco's target is its match maximum, stepped by ones.
  ASSERT_TRUE(s.app.driver.Tap("Target").ok);
  EXPECT_EQ(Count("Target"), "12");
  EXPECT_EQ(s.Current()->decision, (GameDecision{DecisionRule::Target, 12}));
  ASSERT_TRUE(s.app.driver.Tap("TargetPlus").ok);
  EXPECT_EQ(s.Current()->decision.target, 13);
  EXPECT_EQ(s.Current()->Type(), Type::Running);

  // Choosing another panel also drops the target rule: the decision returns to its default value.
  ASSERT_TRUE(s.app.driver.Tap("BestOf").ok);
  EXPECT_EQ(s.Current()->decision, GameDecision{});
  EXPECT_EQ(s.Current()->NumberOfMatches(), 3);
}

// Stands outside the fixture, whose setup would already have chosen Truco.
TEST(SetupTypeTarget, BuracoStartsAtThreeThousandInStepsOfFiveHundred) {
  SetupApp s;
  s.Choose("Buraco");
  ASSERT_TRUE(s.app.driver.Tap("TargetMinus").ok);  // selects
  ASSERT_TRUE(s.app.driver.Tap("TargetMinus").ok);
  // One step of 500 down from 3000.
  EXPECT_EQ(s.Current()->decision, (GameDecision{DecisionRule::Target, 2500}));
  EXPECT_EQ(s.app.engine().FindByName("Target")->FindChild("Count")->GetComponent<platform::Label>()->Text(), "2500");
}

}  // namespace
