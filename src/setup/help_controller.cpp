#include "setup/help_controller.h"
#include "platform/core/text.h"

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "shell/play_screen_name.h"
#include "shell/sounds.h"

namespace Vessora::Tallykeep::V2 {

void HelpController::Awake() {
  _loadStateModal->SetOnCancel([this] { NewGame(); });
  _loadStateModal->SetOnConfirm([this] { LoadGame(); });
}

void HelpController::Start() { GameManager::Instance().SetCurrentGambling(nullptr); }

void HelpController::StartGame() {
  auto& core = GameManager::Instance();
  core.LoadState();
  if (!core.CurrentGambling()) {
    NewGame();
    return;
  }
  _loadStateModal->SetDescription(platform::FormatOne(_modalDescription, core.CurrentDisplayName()));
  _loadStateModal->Show();
}

void HelpController::LoadGame() {
  sounds::Play(sounds::kClick);
  // The saved game stays on disk: the play screen writes it again as it opens, and a kill (or a
  // play screen that fails to open) before then must not lose it.
  auto& core = GameManager::Instance();
  const auto& gambling = *core.CurrentGambling();
  std::string screen = PlayScreenName(gambling.NumberOfPlayers(), gambling.TypePlayers());
  core.LogEventGA("No Jogo", "Voltar ao Jogo", std::nullopt);
  GetEngine().LoadScreen(screen);
}

void HelpController::NewGame() {
  sounds::Play(sounds::kClick);
  GetEngine().LoadScreen("Main");
}

}  // namespace Vessora::Tallykeep::V2
