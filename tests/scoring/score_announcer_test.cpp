/*
 * Checks when a changed score is spoken, using the device's record of spoken texts. A change
 * starts a one-second wait that later changes restart, and the text gives the group changed last
 * with its total. Speech in progress delays it.
 */
#include "core/preferences.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

class ScoringScoreAnnouncerTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    ASSERT_TRUE(Preferences::Set(Preference::SpokenScores, true));
  }
  platform::RecordingDevice& device() { return app.backend.GetDevice(); }
  void PlayDoubles() {
    Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  }
  void Tap(const std::string& control, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(driver().Tap(control).ok);
  }
};

TEST_F(ScoringScoreAnnouncerTest, SaysTheLastChangedGroupOnceASecondAfterTheLastChange) {
  PlayDoubles();
  Tap("Plus0", 2);
  Run(0.5);
  Tap("Plus1", 1);
  // By now 1.2 s have passed since the first group changed but 0.7 s since the second, so silence
  // shows the wait was restarted.
  Run(0.7);
  EXPECT_TRUE(device().spoken.empty());
  Run(0.5);
  EXPECT_EQ(device().spoken, (std::vector<std::string>{"Caio e Duda, 1 ponto"}));
  Run(2);
  EXPECT_EQ(device().spoken.size(), 1u);
}

TEST_F(ScoringScoreAnnouncerTest, NeverSpeaksOverItselfNorInTheBackgroundNorWhenOff) {
  PlayDoubles();
  device().speaking = true;
  Tap("Plus0", 3);
  Run(1.5);
  EXPECT_TRUE(device().spoken.empty());
  device().speaking = false;
  // The second is already over, so the held text follows shortly after the device falls silent.
  Run(0.2);
  EXPECT_EQ(device().spoken, (std::vector<std::string>{"Ana e Bia, 3 pontos"}));

  Tap("Plus0", 1);
  // Pausing before the second is up drops the announcement; it is not made up for on return.
  engine().SetApplicationPaused(true);
  Run(2);
  engine().SetApplicationPaused(false);
  Run(2);
  EXPECT_EQ(device().spoken.size(), 1u);

  ASSERT_TRUE(Preferences::Set(Preference::SpokenScores, false));
  PlayDoubles();
  Tap("Plus0", 1);
  Run(2);
  EXPECT_EQ(device().spoken.size(), 1u);
}

}  // namespace
}  // namespace scoring_test
