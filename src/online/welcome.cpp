/*
 * Shows the greeting in the caller's modal; LoadMainScreen also serves the controllers as their
 * back action.
 */
#include "online/welcome.h"

#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void ShowWelcome(BasicModal& modal) {
  modal.Show("Bem vindo!", "Agora você pode salvar os pontos dos seus jogos.");
  modal.SetOnConfirm(LoadMainScreen);
}

void LoadMainScreen() { platform::Engine::Current().LoadScreen("Main"); }

}  // namespace Vessora::Tallykeep::V2
