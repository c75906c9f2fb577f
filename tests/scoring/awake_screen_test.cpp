/*
 * Checks when the play screen lets the device sleep, by reading the flag on the backend's device
 * after the preference, the pause state or the screen changes.
 */
#include "core/preferences.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

class ScoringAwakeScreenTest : public ScoringTest {
 protected:
  bool MaySleep() { return app.backend.GetDevice().screenMaySleep; }
};

TEST_F(ScoringAwakeScreenTest, ThePlayScreenStaysAwakeUnlessTurnedOffAndSleepsInTheBackgroundAndOnceLeft) {
  // With keepAwake false the flag is expected to be true throughout, so only the true pass shows
  // that pausing and leaving the screen change it.
  for (bool keepAwake : {true, false}) {
    SCOPED_TRACE(keepAwake);
    ASSERT_TRUE(Preferences::Set(Preference::KeepAwake, keepAwake));
    Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
    EXPECT_EQ(MaySleep(), !keepAwake);
    engine().SetApplicationPaused(true);
    app.backend.Frame();
    EXPECT_TRUE(MaySleep());
    engine().SetApplicationPaused(false);
    app.backend.Frame();
    EXPECT_EQ(MaySleep(), !keepAwake);
    engine().LoadScreenNow("Main");
    app.backend.Frame();
    EXPECT_TRUE(MaySleep());
  }
}

TEST_F(ScoringAwakeScreenTest, AConfirmedMatchKeepsTheNextMatchAwake) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  PlayMatch({12, 5});
  // The title proves that the second match is open before the flag is read.
  EXPECT_EQ(Title(), "Truco: 2 de 3");
  EXPECT_FALSE(MaySleep());
}

}  // namespace
}  // namespace scoring_test
