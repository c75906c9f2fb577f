#pragma once
// The message and confirmation dialog. Showing blocks input beneath at once, fades in over
// 0.1 s and accepts input when the fade ends; Confirm/Cancel stop accepting input at once,
// fade out over 0.1 s, stop blocking when the fade ends and then call OnConfirm/OnCancel once.
// The callbacks keep their values across showings; only ShowEmptyField clears OnConfirm.
//
//   BasicModal& modal = MakeBasicModal(root, "AlertModal", "OK", "");
//   modal.Show("Atenção", "Nenhum jogo encontrado.");
//   modal.SetOnConfirm([] { platform::Engine::Current().LoadScreen("Main"); });
#include <string>

#include "core/task_bar.h"
#include "platform/scene/component.h"
#include "platform/ui/input_router.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"

namespace Vessora::Tallykeep::V2 {

class BasicModal : public platform::Component, public platform::BackHandler {
 public:
  BasicModal(platform::Label* titleDisplay, platform::Label* descriptionDisplay)
      : _titleDisplay(titleDisplay), _descriptionDisplay(descriptionDisplay) {}

  std::string Title() const { return _titleDisplay->Text(); }
  void SetTitle(const std::string& title) { _titleDisplay->SetText(title); }
  std::string Description() const { return _descriptionDisplay->Text(); }
  // Shown as given: a description may carry a player's name.
  void SetDescription(const std::string& description) {
    _descriptionDisplay->SetMarkup(false);
    _descriptionDisplay->SetText(description);
  }
  const Action& OnConfirm() const { return _onConfirm; }
  void SetOnConfirm(Action action) { _onConfirm = std::move(action); }
  const Action& OnCancel() const { return _onCancel; }
  void SetOnCancel(Action action) { _onCancel = std::move(action); }

  void Show();
  void Show(const std::string& description);
  void Show(const std::string& title, const std::string& description);
  // A message that only closes: OnConfirm is cleared.
  void ShowNotice(const std::string& title, const std::string& description);
  void ShowEmptyField(const std::string& fieldName);
  void Confirm();
  void Cancel();
  // Escape or the phone's back key while shown: cancels, or presses the only button of a
  // dialog without "Cancel".
  bool OnBack() override;
  void SetHasCancel(bool hasCancel) { _hasCancel = hasCancel; }

  void Awake() override;
  const char* TypeName() const override { return "BasicModal"; }

 private:
  void Close(const Action& then);

  platform::Label* _titleDisplay;
  platform::Label* _descriptionDisplay;
  platform::PanelGroup* _canvasGroup = nullptr;
  bool _hasCancel = false;
  Action _onConfirm;
  Action _onCancel;
};

// The layout of a dialog before its component is added: a dimmer over the screen and a card
// with the title and the description.
struct ModalFrame {
  platform::Object* root;
  platform::Object* card;
  platform::Label* title;
  platform::Label* description;
};
ModalFrame BuildModalFrame(platform::Object& parent, const std::string& name);
// Adds "Confirm" and, when `cancelCaption` is not empty, "Cancel" at the bottom of the card.
void AddModalButtons(const ModalFrame& frame, BasicModal& modal, const std::string& confirmCaption,
                     const std::string& cancelCaption);

// Builds a hidden dialog as the last child of `parent`: a dimmer over the screen, a card
// with the title, the description and the buttons ("Confirm" and, when `cancelCaption` is not
// empty, "Cancel" objects). The dialog's root object is named `name`.
BasicModal& MakeBasicModal(platform::Object& parent, const std::string& name, const std::string& confirmCaption,
                           const std::string& cancelCaption);

}  // namespace Vessora::Tallykeep::V2
