// Escape (or a phone's back key) on the play and trophy screens: it closes the topmost of the
// results dialog, the rules, the match editor and the score sheet, one at a time.
#include "scoring/match_editor.h"
#include "scoring/score_sheet.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

using Key = platform::KeyboardHandler::Key;

class ScoringBackKeyTest : public ScoringTest {
 protected:
  void Back() {
    ASSERT_TRUE(driver().PressKey(Key::Escape).ok);
    Run(0.3);
  }
  bool SheetOpen() { return engine().FindByName("ScoreSheet")->GetComponent<ScoreSheet>()->IsOpen(); }
  bool EditorOpen() { return engine().FindByName("MatchEditor")->GetComponent<MatchEditor>()->IsOpen(); }
};

TEST_F(ScoringBackKeyTest, TheResultsDialogCancelsAndThePointsStay) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  EnterPoints({12, 4});
  EndMatch();
  ASSERT_TRUE(ShowsControl("FinishMatch"));
  Back();
  EXPECT_FALSE(ShowsControl("FinishMatch"));
  EXPECT_EQ(gambling().Matches().size(), 1u) << "the match is still the open one";
  EXPECT_EQ(FieldText("Points0"), "12");
  EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
}

TEST_F(ScoringBackKeyTest, TheRulesCloseBackToTheGame) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  const std::string title = Title();
  Press("Rules");
  Run(0.3);
  ASSERT_EQ(Title(), "Regras");
  Back();
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
}

TEST_F(ScoringBackKeyTest, TheMatchEditorAndThenTheSheetClose) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  PlayMatch({12, 4});
  Press("Placar");
  ASSERT_TRUE(SheetOpen());
  Press("SheetMatch1");
  ASSERT_TRUE(EditorOpen());
  Back();
  EXPECT_FALSE(EditorOpen());
  EXPECT_TRUE(SheetOpen());
  Back();
  EXPECT_FALSE(SheetOpen());
  EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
}

}  // namespace
}  // namespace scoring_test
