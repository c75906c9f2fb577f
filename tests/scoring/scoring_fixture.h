#pragma once
// A headless app with the scoring screens, a "Boot" screen that carries the app core, and a
// stand-in "Main"; helpers to start a game and play its matches through the driver.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <memory>
#include <string>
#include <vector>

#include "core/app_core.h"
#include "core/game_manager.h"
#include "model/gambling.h"
#include "platform/scene/engine.h"
#include "platform/ui/text_field.h"
#include "platform/data/files.h"
#include "scoring/score_info_display.h"
#include "scoring/victory_modal.h"
#include "scoring/scoring_screens.h"
#include "shell/play_screen_name.h"
#include "support/test_app.h"

namespace scoring_test {

using namespace Vessora::Tallykeep::V2;

// A record with `names` seated in order, `GroupSize(grouping)` people per group.
inline std::shared_ptr<Gambling> NewGame(Game game, Type type, int matches, TypePlayers grouping,
                                         const std::vector<std::string>& names) {
  auto gambling = std::make_shared<Gambling>();
  gambling->SetGame(game);
  gambling->SetType(type);
  gambling->SetNumberOfMatches(matches);
  gambling->SetTypePlayers(grouping);
  gambling->SetNumberOfPlayers(static_cast<int>(names.size()));
  PlayersMap players;
  for (size_t i = 0; i < names.size(); ++i) players[static_cast<int>(i) / GroupSize(grouping)].push_back(names[i]);
  gambling->SetPlayers(players);
  return gambling;
}

// Files written while it lives may hold at most `bytes`, as on a disk that is full.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

class ScoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScoringScreens(engine().Screens());
    app.Register("Boot", [](platform::Object&) {});
    app.Register("Main", [](platform::Object&) {});
    StartAppCore(engine());
    engine().LoadScreenNow("Boot");
    app.backend.Frame();
  }

  platform::Engine& engine() { return app.engine(); }
  platform::Driver& driver() { return app.driver; }
  GameManager& core() { return GameManager::Instance(); }
  Gambling& gambling() { return *core().CurrentGambling(); }

  // Opens the game's play screen and runs its first frame.
  void Play(std::shared_ptr<Gambling> game) {
    core().SetCurrentGambling(std::move(game));
    engine().LoadScreenNow(PlayScreenName(gambling().NumberOfPlayers(), gambling().TypePlayers()));
    app.backend.Frame();
  }

  void Run(double seconds) { driver().Wait(seconds); }

  void TypePoints(int group, const std::string& text) {
    ASSERT_TRUE(driver().Type("Points" + std::to_string(group), text).ok);
  }

  // Types each group's points, in column order.
  void EnterPoints(const std::vector<int>& points) {
    for (size_t group = 0; group < points.size(); ++group) TypePoints(static_cast<int>(group), std::to_string(points[group]));
  }

  void EndMatch() {
    ASSERT_TRUE(driver().Tap("EndMatch").ok);
    Run(0.2);
  }

  // Confirms (or finishes) through the results dialog and runs the next screen's first frame.
  void Press(const std::string& control) {
    ASSERT_TRUE(driver().Tap(control).ok) << control;
    Run(0.2);
  }

  // Plays one match with these points and confirms it.
  void PlayMatch(const std::vector<int>& points) {
    EnterPoints(points);
    EndMatch();
    Press("FinishMatch");
  }

  std::string Title() { return FindTaskBar()->Title(); }
  bool ShowsControl(const std::string& name) { return driver().FindControl(name) != nullptr; }

  std::string FieldText(const std::string& name) {
    return engine().FindByName(name)->GetComponent<platform::TextField>()->Text();
  }

  size_t ResultRows() {
    return engine().FindByName("Players")->GetComponentsInChildren<ScoreInfoDisplay>().size();
  }

  test_support::TestApp app;
};

}  // namespace scoring_test
