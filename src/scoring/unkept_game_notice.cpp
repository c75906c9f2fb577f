/*
 * Checks for an unkept game when the screen starts and, if there is one, shows the retry dialog.
 * Each confirmation tries again, and a failure shows the dialog anew with the reason then current.
 */
#include "scoring/unkept_game_notice.h"

#include "core/game_manager.h"
#include "history/kept_game.h"
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

void UnkeptGameNotice::Start() {
  retry_->SetOnConfirm([this] { Retry(); });
  if (LastUnkeptGame()) Tell();
}

// Requires an unkept game, since the result of LastUnkeptGame is dereferenced unchecked.
void UnkeptGameNotice::Tell() {
  const UnkeptGame& unkept = *LastUnkeptGame();
  retry_->Show(kUnkeptTitle, unkept.why.value_or("Não foi possível guardar a partida no histórico.") + "\n\n" +
                                 (unkept.held ? kHeldAside : kOnlyInMemory));
}

void UnkeptGameNotice::Retry() {
  if (!RetryUnkeptGames()) {
    Tell();
    return;
  }
  // Reached only after the retry succeeded, so a failed one leaves the saved state in place.
  GameManager::Instance().DeleteState();
  kept_->ShowNotice("Partida guardada", "A partida está em \"Minhas partidas\".");
}

void AddUnkeptGameNotice(platform::Object& root) {
  BasicModal& retry = MakeBasicModal(root, "UnkeptNotice", "Tentar de novo", "OK");
  BasicModal& kept = MakeBasicModal(root, "KeptNotice", "OK", "");
  root.AddComponent<UnkeptGameNotice>(&retry, &kept);
}

}  // namespace Vessora::Tallykeep::V2
