/*
 * Checks the quick step buttons, the number pad and the question asked before a doubtful match
 * ends. Steps change the score of the group in their name at once, while the pad writes to its
 * chosen group only on OK. Both are read back from the last match, and the field text must agree.
 * Ending a match either opens the results or first shows the doubt modal, whose confirmation leads
 * to those results.
 */
#include "model/game_utils.h"
#include "scoring/quick_points.h"
#include "shell/basic_modal.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

class ScoringQuickPointsTest : public ScoringTest {
 protected:
  void PlayPairs(Game game) { Play(NewGame(game, Type::Running, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"})); }
  int Points(int group) { return gambling().Matches().back()->Scores()[group]->Points(); }
  // The modal can be found even while hidden, so whether it blocks input tells if it is shown.
  bool DoubtShown() { return engine().FindByName("DoubtModal")->GetComponent<platform::PanelGroup>()->BlocksInput(); }
  std::string DoubtText() {
    return engine().FindByName("DoubtModal")->GetComponent<BasicModal>()->Description();
  }
  void Tap(const std::string& control) { ASSERT_TRUE(driver().Tap(control).ok) << control; }
};

// A step's control name joins the group index and the signed step: Quick1-5 takes five from group
// 1.
struct GameChips {
  Game game;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST_F(ScoringQuickPointsTest, EachGameShowsTheStepsOfItsSettings) {
  const GameChips cases[] = {
      {Game::Truco, {"Quick0+3", "Quick0+6", "Quick0+9", "Quick1+12"}, {"Quick0-5", "Pad0"}},
      {Game::Buraco, {"Quick0+5", "Quick0+10", "Quick0+100", "Quick1-5", "Quick1-10", "Quick1-100", "Pad1"}, {"Quick0+3"}},
      {Game::Tranca, {"Quick0+100", "Quick1-100", "Pad0"}, {"Quick0+12"}},
      {Game::Sueca, {}, {"Quick0+3", "Quick0+5", "Pad0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GameUtils::DisplayName(c.game));
    PlayPairs(c.game);
    for (const auto& chip : c.present) EXPECT_TRUE(ShowsControl(chip)) << chip;
    for (const auto& chip : c.absent) EXPECT_FALSE(ShowsControl(chip)) << chip;
  }
}

TEST_F(ScoringQuickPointsTest, TrucoStepsAddOneBetEachAndStopAtTheMaximum) {
  PlayPairs(Game::Truco);
  Tap("Quick0+3");
  Tap("Quick0+6");
  EXPECT_EQ(Points(0), 9);
  EXPECT_EQ(FieldText("Points0"), "9");
  // 9 + 9 would be 18, so the step is cut to 12 rather than refused.
  Tap("Quick0+9");
  EXPECT_EQ(Points(0), 12) << "kept at Truco's maximum";
  Tap("Quick1+12");
  EXPECT_EQ(Points(1), 12);
  // Each tap is one change: undo takes back the last step only.
  Tap("Desfazer");
  EXPECT_EQ(Points(1), 0);
  EXPECT_EQ(Points(0), 12);
}

TEST_F(ScoringQuickPointsTest, BuracoStepsBothWaysAndThePadTypesTheChosenField) {
  PlayPairs(Game::Buraco);
  Tap("Quick0+100");
  Tap("Quick0+100");
  Tap("Quick0-5");
  EXPECT_EQ(Points(0), 195);
  Tap("Pad1");
  Run(0.2);
  EXPECT_TRUE(driver().LabelShows("Pontos de Caio e Duda"));
  // With the pad open, Pad1 is the digit 1, no longer the button that opened it for group 1. The
  // keys build 1235, drop the 5, add 0 and flip the sign: -1230.
  for (const char* key : {"Pad1", "Pad2", "Pad3", "Pad5", "PadBack", "Pad0", "PadSign"}) Tap(key);
  Tap("PadOK");
  Run(0.2);
  EXPECT_EQ(Points(1), -1230);
  EXPECT_EQ(FieldText("Points1"), "-1230");
  EXPECT_EQ(Points(0), 195) << "only the chosen field";
  // The pad has closed, so Pad0 opens it again, now for group 0; the 9 typed there is lost on
  // cancel.
  Tap("Pad0");
  Run(0.2);
  Tap("Pad9");
  Tap("PadCancel");
  Run(0.2);
  EXPECT_EQ(Points(0), 195);
}

TEST_F(ScoringQuickPointsTest, AMatchWithoutPointsOrWithAnImpossibleScoreAsksFirst) {
  PlayPairs(Game::Buraco);
  EndMatch();
  ASSERT_TRUE(DoubtShown());
  EXPECT_EQ(DoubtText(), "Nenhum ponto foi marcado nesta partida.");
  Press("Cancel");
  EXPECT_FALSE(DoubtShown());
  // 1003 is not a multiple of 5, so the question names that group; 1005 below passes without one.
  EnterPoints({1003, 300});
  EndMatch();
  ASSERT_TRUE(DoubtShown());
  EXPECT_EQ(DoubtText(), "Ana e Bia: 1003 pontos não é um placar possível em Buraco. Os pontos vão de 5 em 5.");
  Press("Confirm");
  EXPECT_TRUE(ShowsControl("FinishMatch")) << "the results follow the confirmation";
  Press("BackToMatch");
  EnterPoints({1005, 300});
  EndMatch();
  EXPECT_FALSE(DoubtShown());
  EXPECT_TRUE(ShowsControl("FinishMatch"));
}

}  // namespace
}  // namespace scoring_test
