/*
 * Drives the play screen from the first match to the trophy and checks its titles, dialogs,
 * victory counters and save file. A typical test opens a game with Play, enters points, ends the
 * match and then confirms it or goes back; only confirming it makes it part of the save. Tests of
 * resuming and of failed saves compare the record in memory, which also holds the open match, with
 * what GameState.dat holds on disk. FullDisk limits writing for the length of a block, to show
 * that play goes on and the earlier save survives.
 */
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "model/game_state.h"
#include "platform/core/log.h"
#include "scoring/victory_display.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

// Resolved at each call, so it follows the data folder in use at that moment.
std::filesystem::path StateFile() { return platform::DataFolder::Path() / "GameState.dat"; }

class ScoringPlayScreenTest : public ScoringTest {};

TEST_F(ScoringPlayScreenTest, RunningGameOfThreeTitlesEachMatchAndOffersOnlyFinishGameOnTheThird) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  const std::vector<std::string> titles = {"Truco: 1 de 3", "Truco: 2 de 3", "Truco: 3 de 3"};
  for (size_t match = 0; match < titles.size(); ++match) {
    SCOPED_TRACE(match);
    EXPECT_EQ(Title(), titles[match]);
    EnterPoints({12, 5});
    EndMatch();
    // The third match is the last of three, so its dialog has no next match to offer. Going back
    // to the points stays possible in each dialog.
    const bool last = match + 1 == titles.size();
    EXPECT_EQ(ShowsControl("FinishGame"), last);
    EXPECT_EQ(ShowsControl("FinishMatch"), !last);
    EXPECT_TRUE(ShowsControl("BackToMatch"));
    if (!last) Press("FinishMatch");
  }
  Press("FinishGame");
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
}

struct BestOfCase {
  const char* name;
  std::vector<std::vector<int>> matches;  // points per match, group 0 first
  size_t endingMatch;                     // 1-based match whose dialog offers finishing
};

class ScoringBestOfEndTest : public ScoringTest, public ::testing::WithParamInterface<BestOfCase> {};

// Walks through the matches and expects the finish button in the deciding dialog alone. Each
// dialog must show exactly one of the two buttons.
TEST_P(ScoringBestOfEndTest, DialogOffersFinishingOnlyWhenTheGameIsDecided) {
  const BestOfCase& c = GetParam();
  Play(NewGame(Game::Sueca, Type::BestOf, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
  for (size_t match = 1; match <= c.matches.size(); ++match) {
    SCOPED_TRACE(match);
    EXPECT_EQ(Title(), "Sueca");
    EnterPoints(c.matches[match - 1]);
    EndMatch();
    EXPECT_EQ(ShowsControl("FinishGame"), match == c.endingMatch);
    EXPECT_EQ(ShowsControl("FinishMatch"), match != c.endingMatch);
    Press(match == c.endingMatch ? "FinishGame" : "FinishMatch");
  }
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
}

// WonTwoNil is decided after two matches, since two wins of three can't be overtaken. In the other
// case the wins stand at 1 to 1 and the third match is tied, so the game ends because its three
// matches are used up.
INSTANTIATE_TEST_SUITE_P(Scoring, ScoringBestOfEndTest,
                         ::testing::Values(BestOfCase{"WonTwoNil", {{120, 40}, {90, 30}}, 2},
                                           BestOfCase{"WonAfterTiedThird", {{120, 40}, {10, 60}, {50, 50}}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Points by group and, at the same positions, whether that group should be marked as a winner.
struct LowestCase {
  Game game;
  std::vector<int> points;
  std::vector<bool> marked;
};

class ScoringLowestWinsTest : public ScoringTest, public ::testing::WithParamInterface<LowestCase> {};

TEST_P(ScoringLowestWinsTest, ResultsMarkTheLowestPointsAndTheVictoryCounterCountsThem) {
  const LowestCase& c = GetParam();
  Play(NewGame(c.game, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia", "Caio"}));
  EnterPoints(c.points);
  EndMatch();
  // The rows are read while the results dialog is open; confirming the match below clears the way
  // to the counters.
  auto rows = engine().FindByName("Players")->GetComponentsInChildren<ScoreInfoDisplay>();
  ASSERT_EQ(rows.size(), c.points.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Points(), std::to_string(c.points[i]));
    EXPECT_EQ(rows[i]->Victory(), c.marked[i]) << i;
  }
  // The win is counted once the match is confirmed, so the counters are read after this and show
  // "1" for the marked groups.
  Press("FinishMatch");
  for (size_t i = 0; i < c.marked.size(); ++i)
    EXPECT_EQ(engine().FindByName("Victories" + std::to_string(i))->FindChild("VictoryText")->GetComponent<platform::Label>()->Text(),
              std::string("Vitórias: ") + (c.marked[i] ? "1" : "0"));
}

// Two groups sharing the lowest 7 are both marked and both get a win. A score of 0 counts as the
// lowest like any other number.
INSTANTIATE_TEST_SUITE_P(Scoring, ScoringLowestWinsTest,
                         ::testing::Values(LowestCase{Game::Cacheta, {30, 5, 60}, {false, true, false}},
                                           LowestCase{Game::MauMau, {7, 7, 20}, {true, true, false}},
                                           LowestCase{Game::PifPaf, {0, 3, 1}, {true, false, false}}));

TEST_F(ScoringPlayScreenTest, ResultRowsFollowTheColumnsWithJoinedNamesAndAreNotRepeatedAfterCancelling) {
  Play(NewGame(Game::Sueca, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  EnterPoints({80, 80});
  // Opens the results twice: rows left over from the first opening would make four instead of two.
  // The 80 to 80 tie marks both groups.
  for (int opening = 0; opening < 2; ++opening) {
    EndMatch();
    ASSERT_EQ(ResultRows(), 2u);
    auto rows = engine().FindByName("Players")->GetComponentsInChildren<ScoreInfoDisplay>();
    EXPECT_EQ(rows[0]->Player(), "Ana e Bia");
    EXPECT_EQ(rows[1]->Player(), "Caio e Duda");
    EXPECT_TRUE(rows[0]->Victory() && rows[1]->Victory());
    Press("BackToMatch");
    EXPECT_EQ(ResultRows(), 0u);
  }
}

TEST_F(ScoringPlayScreenTest, GoingBackFromTheResultsRestartsTheClockAndThePointsCanStillChange) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  EnterPoints({3, 1});
  EndMatch();
  // The time at which the clock stopped. It has to hold still while the results are open and move
  // on once the player goes back.
  const auto stopped = gambling().Matches().back()->Time();
  Run(2);
  EXPECT_EQ(gambling().Matches().back()->Time(), stopped);
  Press("BackToMatch");
  Run(2);
  EXPECT_NE(gambling().Matches().back()->Time(), stopped);
  // Turns 3 to 1 into 3 to 9, so the second opening must work out the winner afresh.
  TypePoints(1, "9");
  EndMatch();
  auto rows = engine().FindByName("Players")->GetComponentsInChildren<ScoreInfoDisplay>();
  EXPECT_FALSE(rows[0]->Victory());
  EXPECT_TRUE(rows[1]->Victory());
}

TEST_F(ScoringPlayScreenTest, ResumedGameAfterTwoConfirmedMatchesOfFiveShowsTheThirdAndCountsTheWins) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({500, 200});
  PlayMatch({300, 100});
  ASSERT_TRUE(std::filesystem::exists(StateFile()));

  // A fresh run: the start screen loads the saved game, deletes the file and opens the play screen.
  core().SetCurrentGambling(nullptr);
  // The load must come before the delete: from here on the record lives in memory, and Play writes
  // it to disk again.
  core().LoadState();
  ASSERT_TRUE(core().CurrentGambling());
  core().DeleteState();
  Play(core().CurrentGambling());
  EXPECT_EQ(Title(), "Buraco: 3 de 5");
  // Two confirmed matches plus the third, opened by the play screen. Group 0 won both earlier
  // ones, 500 to 200 and 300 to 100.
  EXPECT_EQ(gambling().Matches().size(), 3u);
  auto text = [this](int group) {
    return engine().FindByName("Victories" + std::to_string(group))->FindChild("VictoryText")->GetComponent<platform::Label>()->Text();
  };
  EXPECT_EQ(text(0), "Vitórias: 2");
  EXPECT_EQ(text(1), "Vitórias: 0");
}

TEST_F(ScoringPlayScreenTest, EveryConfirmedMatchIsOnDiskAtOnceAndTheMatchInProgressIsNot) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  // A new game is on disk as it starts, without its open match.
  ASSERT_TRUE(LoadGameState(StateFile()));
  EXPECT_TRUE(LoadGameState(StateFile())->CurrentGambling().Matches().empty());
  for (int confirmed = 1; confirmed <= 3; ++confirmed) {
    SCOPED_TRACE(confirmed);
    // The points differ by match (100, 200, 300), so the check below can tell that the newest
    // match is the one saved last.
    EnterPoints({100 * confirmed, 50});
    EndMatch();
    ASSERT_TRUE(driver().Tap("FinishMatch").ok);
    // Runs only just past the fade, so the save is checked at the earliest moment a kill could
    // matter.
    Run(VictoryModal::kFade + 0.05);
    // As if the app were killed now: what is on disk holds every confirmed match.
    auto saved = LoadGameState(StateFile());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->CurrentGambling().Matches().size(), static_cast<size_t>(confirmed));
    EXPECT_EQ(saved->CurrentGambling().Matches().back()->Scores()[0]->Points(), 100 * confirmed);
    Run(0.1);
  }
}

TEST_F(ScoringPlayScreenTest, ResumingPutsTheConfirmedMatchesBackOnDiskBeforeTheNextMatch) {
  auto game = NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"});
  game->Matches().push_back(std::make_shared<Match>(Match{"00:10:00", {std::make_shared<Score>(Score{0, 10}), std::make_shared<Score>(Score{1, 20})}}));
  // Shows that the file found later was written by opening the screen and not left from before.
  ASSERT_FALSE(std::filesystem::exists(StateFile()));
  Play(game);
  auto saved = LoadGameState(StateFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentGambling().Matches().size(), 1u);
}

TEST_F(ScoringPlayScreenTest, ASaveThatCannotBeWrittenIsToldKeepsTheOldSaveAndPlayGoesOn) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({500, 200});
  // The exact bytes of the save with one match, to prove below that the failed write didn't touch
  // it.
  const std::string firstSave = platform::ReadFile(StateFile()).value();
  {
    FullDisk full(16);
    PlayMatch({300, 400});
    EXPECT_TRUE(driver().LabelShows("Partida não salva"));
    EXPECT_EQ(platform::ReadFile(StateFile()), firstSave);
    Press("Confirm");
  }
  EXPECT_EQ(Title(), "Buraco: 3 de 5");
  EXPECT_FALSE(driver().LabelShows("Partida não salva"));
  // Each save writes the whole game, so this one also brings in the match whose own save failed:
  // three in all.
  PlayMatch({100, 100});
  auto saved = LoadGameState(StateFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentGambling().Matches().size(), 3u);
}

TEST_F(ScoringPlayScreenTest, AResumedGameThatCannotBeSavedAgainIsToldAndPlays) {
  auto game = NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"});
  game->Matches().push_back(std::make_shared<Match>(Match{"00:10:00", {std::make_shared<Score>(Score{0, 10}), std::make_shared<Score>(Score{1, 20})}}));
  // Lasts to the end of the test, so the notice, its dismissal and the next points all happen with
  // no room on disk.
  FullDisk full(16);
  Play(game);
  Run(0.2);
  EXPECT_TRUE(driver().LabelShows("Partida não salva"));
  Press("Confirm");
  EXPECT_FALSE(driver().LabelShows("Partida não salva"));
  EXPECT_EQ(Title(), "Buraco: 2 de 5");
  EnterPoints({5, 5});
  EXPECT_EQ(FieldText("Points0"), "5");
}

// The notice's second line says what stays on disk, which a failed save leaves as it was.
struct KeptSaveCase {
  const char* name;
  bool anotherGameSaved;  // an older game's save is on disk as the new game starts
  bool firstMatchSaved;   // the new game's first match was saved before the disk filled up
  // The one text of the three that must be shown; the test also checks that the other two are not.
  const char* told;
};

// The test framework finds this overload through the type's namespace and prints the case name
// instead of raw bytes.
void PrintTo(const KeptSaveCase& c, std::ostream* out) { *out << c.name; }

class ScoringKeptSaveTest : public ScoringTest, public ::testing::WithParamInterface<KeptSaveCase> {};

TEST_P(ScoringKeptSaveTest, TheNotSavedNoticeSaysWhatTheDiskStillHolds) {
  const KeptSaveCase& c = GetParam();
  // Writes another game's save straight to the file, without opening a screen for it.
  if (c.anotherGameSaved)
    ASSERT_TRUE(SaveGameState(StateFile(), *NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Edu", "Fê"}), 0));
  auto game = NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"});
  // Starting the new game replaces any older save, so in this case the disk holds this game with
  // its first match when the room runs out.
  if (c.firstMatchSaved) {
    Play(game);
    PlayMatch({500, 200});
  }
  // Empty when there is no file. Comparing the optionals later then also proves that a failed save
  // left no new file behind.
  const std::optional<std::string> before = platform::ReadFile(StateFile());
  {
    FullDisk full(16);
    if (c.firstMatchSaved) {
      PlayMatch({300, 400});
    } else {
      Play(game);
      Run(0.2);
    }
  }
  EXPECT_TRUE(driver().LabelShows("Partida não salva"));
  // Each text must be visible exactly when it is the one expected, so a notice showing two of them
  // fails as well.
  for (const char* told : {"O jogo continua, mas ainda não foi salvo.", "O jogo continua, e o último salvamento dele foi mantido.",
                           "O jogo continua sem ser salvo, e o jogo salvo antes dele foi mantido."})
    EXPECT_EQ(driver().LabelShows(told), std::string(told) == c.told) << told;
  EXPECT_EQ(platform::ReadFile(StateFile()), before);
  Press("Confirm");
  EXPECT_FALSE(driver().LabelShows("Partida não salva"));
  PlayMatch({100, 100});
  auto saved = LoadGameState(StateFile());
  ASSERT_TRUE(saved);
  // With an earlier save it holds the first match, the one that couldn't be saved and this one. In
  // the other cases only this match was played.
  EXPECT_EQ(saved->CurrentGambling().Matches().size(), c.firstMatchSaved ? 3u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Scoring, ScoringKeptSaveTest,
                         ::testing::Values(KeptSaveCase{"NoEarlierSave", false, false, "O jogo continua, mas ainda não foi salvo."},
                                           KeptSaveCase{"AnotherGamesSave", true, false,
                                                        "O jogo continua sem ser salvo, e o jogo salvo antes dele foi mantido."},
                                           KeptSaveCase{"ThisGamesEarlierSave", true, true,
                                                        "O jogo continua, e o último salvamento dele foi mantido."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoringPlayScreenTest, LeavingThroughTheExitDialogLosesOnlyTheMatchInProgress) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({500, 200});
  // Points typed but never confirmed; 999 would be recognisable if the open match had slipped into
  // the save.
  EnterPoints({999, 1});
  Press("Back");
  EXPECT_TRUE(driver().LabelShows("Sair do jogo?"));
  Press("Confirm");
  EXPECT_EQ(engine().CurrentScreenName(), "Main");
  auto saved = LoadGameState(StateFile());
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->CurrentGambling().Matches().size(), 1u);
  EXPECT_EQ(saved->CurrentGambling().Matches()[0]->Scores()[0]->Points(), 500);
}

TEST_F(ScoringPlayScreenTest, ColumnsBeyondTheGroupsAreHiddenAndGetNoScore) {
  struct Case {
    std::vector<std::string> names;
    TypePlayers grouping;
    const char* screen;
    size_t groups;
  };
  // Three groups get a screen of their own, and five and twelve share "PlayGN". Six names in trios
  // make two groups, which is why they open the two-column screen.
  const Case cases[] = {{{"A", "B", "C"}, TypePlayers::Single, "PlayG3", 3},
                        {{"A", "B", "C", "D", "E"}, TypePlayers::Single, "PlayGN", 5},
                        {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}, TypePlayers::Single, "PlayGN", 12},
                        {{"A", "B", "C", "D", "E", "F"}, TypePlayers::Trios, "PlayG2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen + std::to_string(c.groups));
    Play(NewGame(Game::Outros, Type::Running, 3, c.grouping, c.names));
    EXPECT_EQ(engine().CurrentScreenName(), c.screen);
    EXPECT_EQ(gambling().Matches().back()->Scores().size(), c.groups);
    // Columns count from 0, so with three groups "Points2" is the last one shown and "Points3"
    // must be hidden.
    EXPECT_TRUE(ShowsControl("Points" + std::to_string(c.groups - 1)));
    EXPECT_FALSE(ShowsControl("Points" + std::to_string(c.groups)));
  }
}

TEST_F(ScoringPlayScreenTest, StarsForShortBestOfGamesAndTextOtherwise) {
  struct Case {
    Type type;
    int matches;
    int wins;
    int shownStars;  // -1: the text form
  };
  // There are as many stars as wins needed: 2 for best of three, 3 for best of five. Best of seven
  // would need 4 and uses the text, as does a running game of any of these lengths.
  const Case cases[] = {{Type::BestOf, 3, 0, 2}, {Type::BestOf, 5, 2, 3}, {Type::BestOf, 7, 2, -1}, {Type::Running, 3, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matches);
    auto game = NewGame(Game::Truco, c.type, c.matches, TypePlayers::Single, {"Ana", "Bia"});
    // Each added match is a 12 to 3 win for group 0, whose box is the one examined.
    for (int w = 0; w < c.wins; ++w)
      game->Matches().push_back(std::make_shared<Match>(Match{"00:01:00", {std::make_shared<Score>(Score{0, 12}), std::make_shared<Score>(Score{1, 3})}}));
    Play(game);
    platform::Object& box = *engine().FindByName("Victories0");
    platform::Object& stars = *box.FindChild("Stars");
    EXPECT_EQ(stars.ActiveSelf(), c.shownStars >= 0);
    EXPECT_EQ(box.FindChild("VictoryText")->ActiveSelf(), c.shownStars < 0);
    if (c.shownStars < 0) {
      EXPECT_EQ(box.FindChild("VictoryText")->GetComponent<platform::Label>()->Text(), "Vitórias: " + std::to_string(c.wins));
      continue;
    }
    auto toggles = stars.GetComponentsInChildren<platform::Toggle>();
    ASSERT_EQ(toggles.size(), static_cast<size_t>(c.shownStars));
    // Stars fill from the left: with 2 wins of 3 needed, the first two are on and the third is
    // off.
    for (int i = 0; i < c.shownStars; ++i) EXPECT_EQ(toggles[i]->IsOn(), i < c.wins) << i;
  }
}

TEST_F(ScoringPlayScreenTest, RulesShowInPlaceWithTheClockRunningAndTheBackButtonClosesThem) {
  Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
  Run(1);
  ASSERT_TRUE(driver().Tap("Rules").ok);
  Run(0.3);
  EXPECT_EQ(Title(), "Regras");
  EXPECT_FALSE(ShowsControl("EndMatch"));
  // Read with the rules already open, so the change after three more seconds shows that they don't
  // pause the match.
  const std::string before = gambling().Matches().back()->Time().value();
  Run(3);
  EXPECT_NE(gambling().Matches().back()->Time().value(), before);
  Press("Back");
  Run(0.2);
  EXPECT_EQ(Title(), "Truco: 1 de 3");
  EXPECT_TRUE(ShowsControl("EndMatch"));
  // The same button now has a different effect: with the rules closed, it asks whether to leave
  // the game.
  Press("Back");
  EXPECT_TRUE(driver().LabelShows("Sair do jogo?"));
}

}  // namespace
}  // namespace scoring_test
