// The open match's journal on the play screen: written as points change, replayed when the
// saved game is continued, ignored and kept aside when it is not this match's.
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "scoring/match_journal_keeper.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

namespace fs = std::filesystem;

class ScoringJournalTest : public ScoringTest {
 protected:
  fs::path Journal() { return platform::DataFolder::File(MatchJournalKeeper::kFileName); }
  std::string JournalText() {
    std::ifstream in(Journal());
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int Points(int group) { return gambling().Matches().back()->Scores()[group]->Points(); }
  // What a new run does: the start screen loads the saved game, deletes the file, plays on.
  void Continue() {
    core().SetCurrentGambling(nullptr);
    core().LoadState();
    ASSERT_TRUE(core().CurrentGambling());
    core().DeleteState();
    Play(core().CurrentGambling());
  }
  // As if killed now: the next run reads only what is on disk (leaving the screen would end
  // the journal) and continues the saved game.
  void ContinueAsIfKilled() {
    const std::string before = JournalText();
    core().SetCurrentGambling(nullptr);
    engine().LoadScreenNow("Main");
    std::ofstream(Journal(), std::ios::trunc) << before;
    Continue();
  }
  int AsideFiles() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(platform::DataFolder::Path()))
      count += entry.path().filename().string().find(".journal.damaged-") != std::string::npos;
    return count;
  }
};

TEST_F(ScoringJournalTest, AContinuedGameGetsItsOpenMatchBackWithTheClockAndTheChanges) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({500, 200});
  TypePoints(0, "120");
  Press("Plus1");
  Run(75);
  const std::string written = JournalText();
  EXPECT_NE(written.find("P 0 120\n"), std::string::npos);
  EXPECT_NE(written.find("P 1 1\n"), std::string::npos);
  EXPECT_NE(written.find("T 75\n"), std::string::npos);

  ContinueAsIfKilled();
  EXPECT_EQ(Title(), "Buraco: 2 de 5");
  EXPECT_EQ(Points(0), 120);
  EXPECT_EQ(FieldText("Points0"), "120");
  EXPECT_EQ(Points(1), 1);
  EXPECT_TRUE(driver().LabelShows("01:15"));
  Press("Desfazer");
  EXPECT_EQ(Points(1), 0);
  Press("Desfazer");
  EXPECT_EQ(Points(0), 0);
}

TEST_F(ScoringJournalTest, TheFirstMatchOfANewGameComesBackAfterAKill) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  TypePoints(0, "80");
  Run(3);
  ContinueAsIfKilled();
  EXPECT_EQ(Title(), "Buraco: 1 de 5");
  EXPECT_EQ(gambling().Matches().size(), 1u);
  EXPECT_EQ(Points(0), 80);
  EXPECT_TRUE(driver().LabelShows("00:03"));
}

TEST_F(ScoringJournalTest, ANewGameLikeTheKilledOneDoesNotTakeItsJournal) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  TypePoints(0, "80");
  Run(1);
  const std::string before = JournalText();
  engine().LoadScreenNow("Main");
  std::ofstream(Journal(), std::ios::trunc) << before;
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  EXPECT_EQ(Points(0), 0);
}

TEST_F(ScoringJournalTest, AJournalOfAnotherGameOrDamagedIsKeptAsideAndTheGameStillResumes) {
  Play(NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({500, 200});
  core().SetCurrentGambling(nullptr);
  engine().LoadScreenNow("Main");
  for (const std::string& text : {std::string("TKJ 1 00000000000000ff 2\nP 0 90\n"), std::string("garbage\x01")}) {
    SCOPED_TRACE(text);
    std::ofstream(Journal(), std::ios::trunc) << text;
    const int aside = AsideFiles();
    platform::LogCapture log;
    Continue();
    EXPECT_EQ(Title(), "Buraco: 2 de 5");
    EXPECT_EQ(Points(0), 0);
    EXPECT_EQ(AsideFiles(), aside + 1);
    EXPECT_TRUE(log.ContainsError("journal"));
    gambling().Matches().pop_back();
    core().SaveState();
    engine().LoadScreenNow("Main");
  }
}

TEST_F(ScoringJournalTest, ConfirmingOrFinishingEndsTheJournal) {
  Play(NewGame(Game::Truco, Type::Running, 2, TypePlayers::Single, {"Ana", "Bia"}));
  EXPECT_TRUE(fs::exists(Journal()));
  EnterPoints({3, 4});
  EndMatch();
  ASSERT_TRUE(driver().Tap("FinishMatch").ok);
  Run(0.2);
  // The next match's journal, of the game with its first match confirmed.
  EXPECT_EQ(JournalText().find("TKJ 1 "), 0u);
  EXPECT_NE(JournalText().find(" 2\n"), std::string::npos);
  EnterPoints({1, 1});
  EndMatch();
  Press("FinishGame");
  EXPECT_FALSE(fs::exists(Journal()));
}

TEST_F(ScoringJournalTest, AFullDiskLetsTheMatchGoOnAndSaysSoOnce) {
  platform::LogCapture log;
  {
    FullDisk full(16);
    Play(NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Ana", "Bia"}));
    Run(0.3);
    EXPECT_TRUE(driver().LabelShows("podem se perder"));
    // The new game itself could not be saved either.
    EXPECT_TRUE(driver().LabelShows("Partida não salva"));
    Press("Confirm");
    Press("Plus0");  // the journal's notice takes no taps
    EXPECT_EQ(Points(0), 1);
    EXPECT_TRUE(log.ContainsError("journal"));
  }
  EnterPoints({5, 2});
  EndMatch();
  Press("FinishMatch");
  EXPECT_EQ(Title(), "Truco: 2 de 3");
  Run(MatchJournalKeeper::kNoticeSeconds);
  EXPECT_FALSE(driver().LabelShows("podem se perder"));
}

}  // namespace
}  // namespace scoring_test
