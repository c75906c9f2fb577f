// The open match's journal under SIGKILL: a continued game is killed at random moments while
// its points change every frame, again and again. Each time the saved game must still load,
// the journal must still read, and it must hold all but at most a second of the changes.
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

// Continues the saved game in the play screen and changes a point every frame, forever.
[[noreturn]] void PlayForever(test_support::TestApp& app, const std::filesystem::path& folder, Progress& progress) {
  platform::DataFolder::Set(folder);
  GameManager& core = GameManager::Instance();
  core.LoadState();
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

TEST(ReliabilityJournal, KilledMidMatchAGameLosesNoMatchNoFileAndAtMostASecondOfPoints) {
  data_test::TempFolder folder;
  test_support::TestApp app;  // built once; every child starts from a copy of it
  RegisterScoringScreens(app.engine().Screens());
  app.Register("Boot", [](platform::Object&) {});
  StartAppCore(app.engine());
  app.engine().LoadScreenNow("Boot");
  app.backend.Frame();

  Gambling game = model_test::NewGambling(Game::Outros, Type::Running, 5, TypePlayers::Single, 2);
  game.players = {"Ana", "Bia"};
  game.Matches().push_back(model_test::MatchOf({30, 10}, "00:04:00"));
  ASSERT_TRUE(SaveGameState(folder / "GameState.dat", game, 0));
  const std::string header = JournalHeader(GameKey(game, 0), 2);

  auto* progress = static_cast<Progress*>(
      ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  new (progress) Progress();
  int mostLost = 0, replayed = 0;
  data_test::KillWhileWriting(
      Kills(), [&] { PlayForever(app, folder.Path(), *progress); },
      [&] {
        std::optional<GameState> saved = LoadGameState(folder / "GameState.dat");
        ASSERT_TRUE(saved) << "the saved game was lost";
        ASSERT_EQ(saved->CurrentGambling().Matches().size(), 1u);
        const auto journalFile = folder / MatchJournalKeeper::kFileName;
        if (!platform::FileExists(journalFile)) {
          ASSERT_EQ(progress->completedTotal.load(), 0) << "points were played but no journal is there";
          return;
        }
        std::optional<std::string> text = platform::ReadFile(journalFile);
        ASSERT_TRUE(text);
        std::optional<JournalReplay> journal = ReadJournal(*text, header, 2);
        ASSERT_TRUE(journal) << "an unreadable journal after a kill:\n" << text->substr(0, 200);
        const int lost = progress->completedTotal.load() - Total(journal->points);
        mostLost = std::max(mostLost, lost);
        ASSERT_LE(lost, kFramesPerSecond) << "more than a second of changes lost";
        replayed += journal->points.empty() ? 0 : 1;
      });
  std::cout << "journal kills: " << Kills() << ", children that played: " << progress->rounds.load()
            << ", most changes lost: " << mostLost << "\n";
  EXPECT_GT(replayed, 0);
  ::munmap(progress, sizeof(Progress));
}

}  // namespace
