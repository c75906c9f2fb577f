/*
 * Awake sets up the task bar, and Start fills the header from the current game. A game must have
 * been chosen before this screen opens, because Start takes its data with value(), which throws
 * when there is none.
 */
#include "setup/game_display.h"
#include "platform/core/text.h"


#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "platform/ui/picture.h"
#include "shell/sounds.h"

namespace Vessora::Tallykeep::V2 {

void GameDisplay::Awake() {
  TaskBar* taskBar = FindTaskBar();
  if (!taskBar) return;
  taskBar->SetTitle("Modo de jogo");
  taskBar->SetOnReturnAction(&GameDisplay::LoadMainScene);
}

void GameDisplay::Start() {
  auto& core = GameManager::Instance();
  GameData data = core.GetCurrentGameData().value();
  std::string title = core.CurrentDisplayName();
  title = platform::ToUpper(title);
  _gameTitleDisplay->SetText(title);
  _gameIconDisplay->SetPicture(platform::Picture::FromAsset(data.Icon()));
  // Follows SetPicture because the size comes from the picture just set.
  _gameIconDisplay->SetNativeSizeWithinSlot();
}

void GameDisplay::LoadTypePlayersScene() {
  sounds::Play(sounds::kNext);
  GetEngine().LoadScreen("TypePlayers");
}

// Static, so the task bar can hold it as a plain function without a GameDisplay; hence the engine
// comes from Engine::Current().
void GameDisplay::LoadMainScene() { platform::Engine::Current().LoadScreen("Main"); }

}  // namespace Vessora::Tallykeep::V2
