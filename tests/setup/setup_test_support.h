#pragma once
// Helpers for the set-up screens' tests: an app with the shell and set-up screens and empty
// play screens, the current game chosen through the chooser, and a saved game on disk.
#include <memory>
#include <string>

#include "core/app_core.h"
#include "core/game_manager.h"
#include "model/game_state.h"
#include "platform/data/files.h"
#include "platform/scene/engine.h"
#include "setup/setup_screens.h"
#include "shell/shell_screens.h"
#include "support/test_app.h"

namespace setup_test {

using namespace Vessora::Tallykeep::V2;

struct SetupApp {
  SetupApp() {
    RegisterShellScreens(app.engine().Screens());
    RegisterSetupScreens(app.engine().Screens());
  }
  // Registers empty screens so loading them can be observed.
  void RegisterEmpty(std::initializer_list<const char*> names) {
    for (const char* name : names) app.Register(name, [](platform::Object&) {});
  }
  void Load(const std::string& screen) {
    StartAppCore(app.engine());
    app.engine().LoadScreenNow(screen);
    app.backend.Frames(2);
  }
  // Runs the frames a dialog's or a panel's fade needs, and a pending screen load.
  void Settle() { app.backend.Frames(12); }
  // Chooses `displayName` on the chooser, which leads to "Type" when it has no initial points.
  void Choose(const std::string& displayName) {
    Load("Main");
    app.driver.Tap(displayName);
    Settle();
  }
  GameManager& Core() { return GameManager::Instance(); }
  std::shared_ptr<Gambling> Current() { return Core().CurrentGambling(); }
  std::string Screen() { return app.engine().CurrentScreenName(); }
  platform::RecordingDevice& Device() { return app.backend.GetDevice(); }

  test_support::TestApp app;
};

// A saved game on disk, as the play screen leaves it after a confirmed match.
inline void SaveGame(Game game, int players, TypePlayers grouping, int initialValue) {
  Gambling gambling;
  gambling.SetGame(game);
  gambling.SetType(Type::Running);
  gambling.SetNumberOfMatches(3);
  gambling.SetNumberOfPlayers(players);
  gambling.SetTypePlayers(grouping);
  PlayersMap names;
  for (int group = 0; group < NumberOfGroups(players, grouping); ++group) names[group] = {"Jogador " + std::to_string(group)};
  gambling.SetPlayers(names);
  SaveGameState(platform::DataFolder::Path().string() + GameManager::GameStateFilename, gambling, initialValue);
}

}  // namespace setup_test
