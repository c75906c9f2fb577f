// The score sheet on the play and trophy screens: corrections of confirmed matches and undo.
#include <filesystem>

#include "model/game_state.h"
#include "platform/data/files.h"
#include "platform/data_test_support.h"
#include "scoring/match_editor.h"
#include "scoring/score_sheet.h"
#include "scoring/score_sheet_table.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

// Reading this file back shows what is on disk, apart from the game held in memory.
std::filesystem::path StateFile() { return platform::DataFolder::Path() / "GameState.dat"; }

class ScoringSheetTest : public ScoringTest {
 protected:
  ScoreSheet& Sheet() { return *engine().FindByName("ScoreSheet")->GetComponent<ScoreSheet>(); }
  void OpenSheet() { Press("Placar"); }
  // Opens the editor of a match (1-based) from the open sheet, types the points and saves.
  void Correct(int match, const std::vector<int>& points) {
    Press("SheetMatch" + std::to_string(match));
    // The points fields typed into below belong to the editor, so it has to be open first.
    ASSERT_TRUE(engine().FindByName("MatchEditor")->GetComponent<MatchEditor>()->IsOpen());
    for (size_t g = 0; g < points.size(); ++g)
      ASSERT_TRUE(driver().Type("EditPoints" + std::to_string(g), std::to_string(points[g])).ok);
    // What follows depends on the corrected result: the sheet stays, it closes to offer the
    // finish, or the screen changes. Callers check that themselves.
    Press("Salvar");
  }
  int Points(int group) { return gambling().Matches().back()->Scores()[group]->Points(); }
  std::string VictoryText(int group) {
    return engine().FindByName("Victories" + std::to_string(group))->FindChild("VictoryText")->GetComponent<platform::Label>()->Text();
  }
};

TEST(ScoringSheetTable, RowsWinnersTotalsAndVictoriesOfTheConfirmedMatches) {
  auto game = NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"});
  for (auto points : {std::vector<int>{500, 200}, {300, 300}, {100, 900}}) {
    auto match = std::make_shared<Match>();
    match->SetTime("00:07:45");
    for (int g = 0; g < 2; ++g) match->Scores().push_back(std::make_shared<Score>(Score{g, points[g]}));
    game->Matches().push_back(match);
  }
  // The third match is still open here, so its row has no winner although 900 beats 100. The tie
  // at 300 counts as a victory for both groups, which gives 2 and 1.
  SheetTable table = MakeSheetTable(*game, false, 2);
  EXPECT_EQ(table.groups, (std::vector<std::string>{"Ana e Bia", "Caio e Duda"}));
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].time, "00:07:45");
  EXPECT_EQ(table.rows[0].winners, (std::vector<bool>{true, false}));
  EXPECT_EQ(table.rows[1].winners, (std::vector<bool>{true, true}));
  EXPECT_TRUE(table.rows[2].open);
  EXPECT_EQ(table.rows[2].winners, (std::vector<bool>{false, false}));
  EXPECT_TRUE(table.showTotals);
  // Totals do include the open match: 500 + 300 + 100 = 900 and 200 + 300 + 900 = 1400.
  EXPECT_EQ(table.totals, (std::vector<long long>{900, 1400}));
  EXPECT_EQ(table.victories, (std::vector<int>{2, 1}));
  // Now the last match counts as well, and its 900 against 100 gives group 1 its second victory.
  EXPECT_EQ(MakeSheetTable(*game, true, 3).victories, (std::vector<int>{2, 2}));
}

TEST_F(ScoringSheetTest, CorrectingAMatchRewritesTheSaveAndTheCountersAndClosesBackToTheSameMatch) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  // PlayMatch expects the results right after ending the match, so Buraco points here go in steps
  // of 5; others would bring up the doubt question first.
  PlayMatch({500, 200});
  PlayMatch({300, 100});
  EnterPoints({40, 70});
  EXPECT_EQ(VictoryText(0), "Vitórias: 2");
  OpenSheet();
  ASSERT_TRUE(Sheet().IsOpen());
  EXPECT_TRUE(driver().LabelShows("em jogo"));
  // Turns 500 to 200 into 100 to 800, so the first match changes sides and the victories go from 2
  // and 0 to 1 each.
  Correct(1, {100, 800});
  EXPECT_EQ(VictoryText(0), "Vitórias: 1");
  EXPECT_EQ(VictoryText(1), "Vitórias: 1");
  auto saved = LoadGameState(StateFile());
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->CurrentGambling().Matches().size(), 2u);  // the open match stays off the disk
  EXPECT_EQ(saved->CurrentGambling().Matches()[0]->Scores()[1]->Points(), 800);
  EXPECT_EQ(Sheet().Table().rows[0].points, (std::vector<int>{100, 800}));
  Press("Fechar");
  EXPECT_FALSE(Sheet().IsOpen());
  EXPECT_EQ(Title(), "Buraco: 3 de 5");
  // The points typed into the open match before the sheet was opened must survive both the
  // correction and the closing.
  EXPECT_EQ(FieldText("Points0"), "40");
  EXPECT_EQ(Points(1), 70);
}

TEST_F(ScoringSheetTest, ACorrectionOrAReopenedMatchThatCannotBeSavedIsToldAndTheOldSaveStays) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({500, 200});
  PlayMatch({300, 100});
  // Taken while saving still works, to compare the whole file at the end.
  const std::string before = platform::ReadFile(StateFile()).value();
  // The checks inside report through the returned status, 1 if one of them failed, which is
  // compared with 0 below.
  const int status = data_test::RunInChild([&] {
    data_test::DropWritePermission(platform::DataFolder::Path());
    OpenSheet();
    Correct(1, {100, 800});
    EXPECT_TRUE(driver().LabelShows("Partida não salva"));
    EXPECT_TRUE(driver().LabelShows("o último salvamento dele foi mantido"));
    Press("Confirm");
    EXPECT_FALSE(driver().LabelShows("Partida não salva"));
    // The correction holds in memory although it could not be written: group 1 now has the first
    // match.
    EXPECT_EQ(VictoryText(1), "Vitórias: 1");
    Press("Fechar");
    Press("Desfazer");
    Press("Confirm");  // reopens the second match
    EXPECT_TRUE(driver().LabelShows("Partida não salva"));
    Press("Confirm");
    EXPECT_TRUE(ShowsControl("FinishMatch"));
    return testing::Test::HasFailure() ? 1 : 0;
  });
  // Comes before the checks so that the folder is writable again whatever the status was.
  data_test::RestoreWritePermission(platform::DataFolder::Path());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(platform::ReadFile(StateFile()), before);
}

TEST_F(ScoringSheetTest, AFinishedGameReopenedByACorrectionThatCannotBeSavedIsToldAndPlaysOn) {
  Play(NewGame(Game::Truco, Type::BestOf, 3, TypePlayers::Single, {"Ana", "Bia"}));
  PlayMatch({12, 3});
  EnterPoints({12, 1});
  EndMatch();
  Press("FinishGame");
  ASSERT_EQ(engine().CurrentScreenName(), "Trophy");
  const int status = data_test::RunInChild([&] {
    data_test::DropWritePermission(platform::DataFolder::Path());
    OpenSheet();
    // Two wins decide a best of three. Giving the second match to the other side makes it one
    // each, so the game is open again.
    Correct(2, {1, 12});
    EXPECT_TRUE(driver().LabelShows("Partida não salva"));
    // The finished game's save was removed: none was kept.
    EXPECT_TRUE(driver().LabelShows("O jogo continua, mas ainda não foi salvo."));
    // The message is shown on the trophy screen first; the play screen loads only once it is
    // confirmed.
    EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
    Press("Confirm");
    EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
    EXPECT_FALSE(driver().LabelShows("Partida não salva"));  // told once
    return testing::Test::HasFailure() ? 1 : 0;
  });
  data_test::RestoreWritePermission(platform::DataFolder::Path());
  EXPECT_EQ(status, 0);
}

TEST_F(ScoringSheetTest, TheOpenMatchAndCancelledEditsChangeNothing) {
  Play(NewGame(Game::Truco, Type::BestOf, 3, TypePlayers::Single, {"Ana", "Bia"}));
  PlayMatch({12, 3});
  OpenSheet();
  Press("SheetMatch2");  // the open match is edited on the play screen itself
  EXPECT_FALSE(engine().FindByName("MatchEditor")->GetComponent<MatchEditor>()->IsOpen());
  Press("SheetMatch1");
  // The typed 99 lives in the editor until it is saved, so cancelling must leave the 3.
  ASSERT_TRUE(driver().Type("EditPoints1", "99").ok);
  Press("Cancelar");
  EXPECT_EQ(gambling().Matches()[0]->Scores()[1]->Points(), 3);
}

TEST_F(ScoringSheetTest, TheEditorKeepsTheGameBoundsAndRepeatsOnHold) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  // The bounds come from the game's own data, so the test follows them if they change.
  const int maximum = core().GetCurrentGameData()->MaximumPoints();
  PlayMatch({5, 3});
  OpenSheet();
  Press("SheetMatch1");
  ASSERT_TRUE(driver().Type("EditPoints0", std::to_string(maximum + 50)).ok);
  // Two seconds are more than enough to bring 3 down to the minimum, where the repeats must stop.
  ASSERT_TRUE(driver().Hold("EditMinus1", 2.0).ok);
  Press("Salvar");
  EXPECT_EQ(gambling().Matches()[0]->Scores()[0]->Points(), maximum);
  EXPECT_EQ(gambling().Matches()[0]->Scores()[1]->Points(), core().GetCurrentGameData()->MinimumPoints());
}

TEST_F(ScoringSheetTest, ACorrectionThatDecidesTheGameOffersToFinishItWithoutTheOpenMatch) {
  Play(NewGame(Game::Truco, Type::BestOf, 3, TypePlayers::Single, {"Ana", "Bia"}));
  PlayMatch({12, 3});
  PlayMatch({2, 12});
  EnterPoints({4, 4});
  OpenSheet();
  // The games stood at one each with a third match open at 4 to 4. Now the first side has both
  // confirmed matches, which decides a best of three.
  Correct(2, {12, 2});
  EXPECT_FALSE(Sheet().IsOpen());
  ASSERT_TRUE(ShowsControl("FinishGame"));
  Press("FinishGame");
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
  // The open match is dropped on finishing, leaving the two confirmed ones, and the save of the
  // finished game is removed.
  EXPECT_EQ(gambling().Matches().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(StateFile()));
}

TEST_F(ScoringSheetTest, AFinishedGameNoLongerOverPlaysOnWithItsNextMatch) {
  Play(NewGame(Game::Truco, Type::BestOf, 3, TypePlayers::Single, {"Ana", "Bia"}));
  PlayMatch({12, 3});
  EnterPoints({12, 1});
  EndMatch();
  Press("FinishGame");
  ASSERT_EQ(engine().CurrentScreenName(), "Trophy");
  OpenSheet();
  Correct(2, {1, 12});
  EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
  // Two confirmed matches plus a fresh open one; the save below holds just the confirmed two.
  EXPECT_EQ(gambling().Matches().size(), 3u);
  auto saved = LoadGameState(StateFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentGambling().Matches().size(), 2u);
}

TEST_F(ScoringSheetTest, AFinishedGameStillOverIsAnnouncedAgain) {
  Play(NewGame(Game::Truco, Type::Running, 1, TypePlayers::Single, {"Ana", "Bia"}));
  EnterPoints({12, 1});
  EndMatch();
  Press("FinishGame");
  EXPECT_TRUE(driver().LabelShows("ANA") || driver().LabelShows("Ana"));
  OpenSheet();
  // With a single match the game stays over after the correction, but the winner changes, so the
  // trophy screen must show the new name.
  Correct(1, {1, 12});
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
  EXPECT_TRUE(driver().LabelShows("Bia"));
}

TEST_F(ScoringSheetTest, UndoStepsBackThroughGesturesNewestFirstThenOffersToReopen) {
  Play(NewGame(Game::Outros, Type::Running, 5, TypePlayers::Single, {"Ana", "Bia", "Caio"}));
  PlayMatch({7, 8, 9});
  Press("Plus0");
  Press("Plus0");
  ASSERT_TRUE(driver().Hold("Plus1", 2.0).ok);
  const int burst = Points(1);
  // More than two steps make sure that the single undo below takes back a real burst.
  ASSERT_GT(burst, 2);
  TypePoints(0, "40");
  EXPECT_EQ(Points(0), 40);

  // Typing 40 counts as one gesture, so this returns to the 2 left by the two presses. The hold
  // comes next, then each press on its own.
  Press("Desfazer");
  EXPECT_EQ(Points(0), 2);
  Press("Desfazer");
  EXPECT_EQ(Points(1), 0);  // the whole burst at once
  EXPECT_EQ(Points(0), 2);
  Press("Desfazer");
  Press("Desfazer");
  EXPECT_EQ(Points(0), 0);
  EXPECT_EQ(Points(2), 0);

  Press("Desfazer");  // nothing left: reopen the confirmed match
  ASSERT_TRUE(ShowsControl("REABRIR"));
  Press("REABRIR");
  // Reopening removes the empty second match, so the first is again the last in the list and its
  // results are shown.
  EXPECT_EQ(gambling().Matches().size(), 1u);
  EXPECT_EQ(Title(), "Outros: 1 de 5");
  ASSERT_TRUE(ShowsControl("FinishMatch"));
  EXPECT_EQ(ResultRows(), 3u);
  Press("BackToMatch");
  EXPECT_EQ(FieldText("Points2"), "9");
  TypePoints(2, "20");
  EndMatch();
  Press("FinishMatch");
  EXPECT_EQ(Title(), "Outros: 2 de 5");
  // The reopened match is confirmed anew in its old place, with 20 instead of 9.
  EXPECT_EQ(gambling().Matches()[0]->Scores()[2]->Points(), 20);
}

TEST_F(ScoringSheetTest, UndoNeverGoesPastTheFirstMatch) {
  Play(NewGame(Game::Outros, Type::Running, 5, TypePlayers::Single, {"Ana", "Bia"}));
  // There is neither a gesture nor an earlier match to go back to, so undo offers nothing and the
  // match stays.
  Press("Desfazer");
  EXPECT_FALSE(ShowsControl("REABRIR"));
  EXPECT_EQ(gambling().Matches().size(), 1u);
}

TEST_F(ScoringSheetTest, ASheetOfNinetyNineMatchesDrawsAFewRowsAndFollowsTheScroll) {
  auto game = NewGame(Game::Outros, Type::Running, 99, TypePlayers::Single, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
  // 98 matches are put in directly, which is quicker than playing them; opening the play screen
  // adds the open one, the 99th row.
  for (int m = 0; m < 98; ++m) {
    auto match = std::make_shared<Match>();
    for (int g = 0; g < 12; ++g) match->Scores().push_back(std::make_shared<Score>(Score{g, m + g}));
    game->Matches().push_back(match);
  }
  Play(game);
  OpenSheet();
  // The sheet reuses a small set of row slots, so their number stays low while the table holds all
  // 99 matches.
  EXPECT_LT(Sheet().Slots(), 20u);
  EXPECT_EQ(Sheet().Table().rows.size(), 99u);
  Sheet().ScrollToMatch(0);
  Run(0.1);
  // Matches count from 0 here but from 1 in control names, so slot 0 must now answer to
  // SheetMatch1 and open its editor.
  EXPECT_EQ(Sheet().MatchInSlot(0), 0);
  Press("SheetMatch1");
  EXPECT_TRUE(engine().FindByName("MatchEditor")->GetComponent<MatchEditor>()->IsOpen());
}

}  // namespace
}  // namespace scoring_test
