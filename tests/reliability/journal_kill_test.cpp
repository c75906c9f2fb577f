// The open match's journal under SIGKILL: a continued game, or a new game in its first match,
// is killed at random moments while its points change every frame, again and again. Each time
// the saved game must still load, the journal must still read, and it must hold all but at
// most a second of the changes; continuing the game then gives those points back.
// CI kills 20 times; TK_JOURNAL_KILLS=200 runs the long loop.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>

#include "core/app_core.h"
#include "core/game_manager.h"
#include "model/game_state.h"
#include "model/match_correction.h"
#include "model/match_journal.h"
#include "model/record_builders.h"
#include "platform/data/files.h"
#include "platform/data_test_support.h"
#include "platform/scene/engine.h"
#include "scoring/match_controller.h"
#include "scoring/match_journal_keeper.h"
#include "scoring/scoring_screens.h"
#include "shell/play_screen_name.h"
#include "support/test_app.h"

using namespace Vessora::Tallykeep::V2;

namespace {

constexpr int kFramesPerSecond = 60;

// What the killed players report: the points they had once a frame was over.
struct Progress {
  std::atomic<int> completedTotal{0};
  std::atomic<int> rounds{0};
};

int Kills() {
  const char* wanted = std::getenv("TK_JOURNAL_KILLS");
  return wanted ? std::max(1, std::atoi(wanted)) : 20;
}

int Total(const std::map<int, int>& points) {
  int total = 0;
  for (const auto& [group, value] : points) total += value;
  return total;
}

// Opens the play screen on `game` (the saved game when null) and changes a point every frame,
// forever.
[[noreturn]] void PlayForever(test_support::TestApp& app, const std::filesystem::path& folder, Progress& progress,
                              const Gambling* newGame) {
  platform::DataFolder::Set(folder);
  GameManager& core = GameManager::Instance();
  if (newGame) {
    progress.completedTotal.store(0);  // each child starts the game again
    core.SetCurrentGambling(std::make_shared<Gambling>(*newGame));
  } else {
    core.LoadState();
  }
  const Gambling& game = *core.CurrentGambling();
  app.engine().LoadScreenNow(PlayScreenName(game.NumberOfPlayers(), game.TypePlayers()));
  app.backend.Frame();
  MatchController& match = *app.engine().FindByName("Match")->GetComponent<MatchController>();
  progress.rounds.fetch_add(1);
  for (int frame = 0;; ++frame) {
    const auto& scores = match.CurrentMatch()->Scores();
    int total = 0;
    for (const auto& score : scores) total += score->points;
    progress.completedTotal.store(total);
    match.RestorePoints(frame % 2, scores[frame % 2]->points + 1);
    app.backend.Frame();
  }
}

class ReliabilityJournal : public testing::Test {
 protected:
  ReliabilityJournal() {
    RegisterScoringScreens(app_.engine().Screens());
    app_.Register("Boot", [](platform::Object&) {});
    StartAppCore(app_.engine());
    app_.engine().LoadScreenNow("Boot");
    app_.backend.Frame();
    progress_ = static_cast<Progress*>(
        ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (progress_) Progress();
    game_.players = {"Ana", "Bia"};
  }
  ~ReliabilityJournal() override { ::munmap(progress_, sizeof(Progress)); }

  // Kills the player again and again; `newGame` starts that game in every child, else each
  // continues the saved game of `confirmed` matches. Returns the points of the last journal.
  int KillWhilePlaying(const Gambling* newGame, std::size_t confirmed) {
    const Gambling& saved = newGame ? *newGame : game_;
    const std::string header = JournalHeader(GameKey(saved, 0), confirmed + 1);
    int mostLost = 0, replayed = 0, lastPoints = 0;
    data_test::KillWhileWriting(
        Kills(), [&] { PlayForever(app_, folder_.Path(), *progress_, newGame); },
        [&] {
          lastPoints = 0;
          const auto journalFile = folder_ / MatchJournalKeeper::kFileName;
          std::optional<GameState> state = LoadGameState(folder_ / "GameState.dat");
          if (!state) {
            // Only a new game killed before it reached the disk has no save, and nothing played.
            ASSERT_TRUE(newGame) << "the saved game was lost";
            ASSERT_FALSE(platform::FileExists(journalFile));
            return;
          }
          ASSERT_EQ(state->CurrentGambling().Matches().size(), confirmed);
          if (!platform::FileExists(journalFile)) {
            ASSERT_EQ(progress_->completedTotal.load(), 0) << "points were played but no journal is there";
            return;
          }
          std::optional<std::string> text = platform::ReadFile(journalFile);
          ASSERT_TRUE(text);
          std::optional<JournalReplay> journal = ReadJournal(*text, header, 2);
          ASSERT_TRUE(journal) << "an unreadable journal after a kill:\n" << text->substr(0, 200);
          lastPoints = Total(journal->points);
          const int lost = progress_->completedTotal.load() - lastPoints;
          mostLost = std::max(mostLost, lost);
          ASSERT_LE(lost, kFramesPerSecond) << "more than a second of changes lost";
          replayed += journal->points.empty() ? 0 : 1;
        });
    std::cout << "journal kills: " << Kills() << ", children that played: " << progress_->rounds.load()
              << ", most changes lost: " << mostLost << "\n";
    EXPECT_GT(replayed, 0);
    return lastPoints;
  }

  // What the next run does with the saved game: continues it, its open match's points back.
  int ContinuedPoints() {
    platform::DataFolder::Set(folder_.Path());
    GameManager& core = GameManager::Instance();
    core.SetCurrentGambling(nullptr);
    core.LoadState();
    EXPECT_TRUE(core.CurrentGambling());
    if (!core.CurrentGambling()) return -1;
    app_.engine().LoadScreenNow(PlayScreenName(2, TypePlayers::Single));
    app_.backend.Frame();
    int total = 0;
    for (const auto& score : core.CurrentGambling()->Matches().back()->Scores()) total += score->points;
    return total;
  }

  data_test::TempFolder folder_;
  test_support::TestApp app_;  // built once; every child starts from a copy of it
  Progress* progress_ = nullptr;
  Gambling game_ = model_test::NewGambling(Game::Outros, Type::Running, 5, TypePlayers::Single, 2);
};

TEST_F(ReliabilityJournal, KilledMidMatchAGameLosesNoMatchNoFileAndAtMostASecondOfPoints) {
  game_.Matches().push_back(model_test::MatchOf({30, 10}, "00:04:00"));
  ASSERT_TRUE(SaveGameState(folder_ / "GameState.dat", game_, 0));
  const int last = KillWhilePlaying(nullptr, 1);
  EXPECT_EQ(ContinuedPoints(), last);
}

TEST_F(ReliabilityJournal, KilledInTheFirstMatchANewGameIsSavedWithItsPoints) {
  const int last = KillWhilePlaying(&game_, 0);
  EXPECT_EQ(ContinuedPoints(), last);
}

}  // namespace
