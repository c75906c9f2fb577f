#include "scoring/save_failed_notice.h"

#include <string>

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr const char* kNoticeName = "NotSavedNotice";

// A failed save was told and no save has worked since.
bool gToldUnsaved = false;

platform::Object& ScreenRoot(platform::Object& object) {
  platform::Object* root = &object;
  while (root->Parent()) root = root->Parent();
  return *root;
}

// The notice's second line says what the saved-game file still holds.
std::string NotSavedDescription(GameManager::EarlierSave kept) {
  std::string text = "Não foi possível gravar o jogo neste aparelho (falta espaço ou permissão). ";
  switch (kept) {
    case GameManager::EarlierSave::None:
      return text + "O jogo continua, mas ainda não foi salvo.";
    case GameManager::EarlierSave::OfThisGame:
      return text + "O jogo continua, e o último salvamento dele foi mantido.";
    case GameManager::EarlierSave::OfAnotherGame:
      return text + "O jogo continua sem ser salvo, e o jogo salvo antes dele foi mantido.";
  }
  return text;
}

}  // namespace

void SaveStateOrTell(platform::Object& anyObject, bool confirmsAMatch, Action then) {
  TellIfNotSaved(anyObject, GameManager::Instance().SaveState(), confirmsAMatch, std::move(then));
}

void TellIfNotSaved(platform::Object& anyObject, bool saved, bool changesTheGame, Action then) {
  if (saved || (gToldUnsaved && !changesTheGame)) {
    gToldUnsaved = gToldUnsaved && !saved;
    if (then) then();
    return;
  }
  gToldUnsaved = true;
  platform::Object& root = ScreenRoot(anyObject);
  // Built the first time it is needed, over everything else on the screen, and woken at once.
  platform::Object* holder = root.FindChild(kNoticeName);
  if (!holder) {
    holder = &anyObject.GetEngine().Instantiate(
        [](platform::Object& object) {
          object.Transform().Stretch();
          MakeBasicModal(object, "NotSavedModal", "OK", "");
        },
        root, kNoticeName);
  }
  BasicModal& notice = *holder->GetComponentsInChildren<BasicModal>().front();
  notice.SetOnConfirm(std::move(then));
  notice.Show(kNotSavedTitle, NotSavedDescription(GameManager::Instance().SavedBefore()));
}

}  // namespace Vessora::Tallykeep::V2
