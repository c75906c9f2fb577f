/*
 * Runs a dialog through two input flags and an opacity fade on one PanelGroup, and builds the
 * objects it is made of. The Show variants fill the labels and end in Show(); Confirm, Cancel and
 * the back key end in Close, which runs the stored callback after the fade. Awake must have found
 * the PanelGroup before any of these is called.
 */
#include "shell/basic_modal.h"

#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/ui_tweens.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr float kFade = 0.1f;
}

void BasicModal::Awake() { _canvasGroup = &platform::Require<PanelGroup>(*this, "a PanelGroup"); }

// Blocking comes first so that taps during the fade do not reach the screen beneath; accepting
// input waits for the end so that the dialog's own buttons do not react while it is still
// appearing.
void BasicModal::Show() {
  _canvasGroup->SetBlocksInput(true);
  FadeTo(*_canvasGroup, 1, kFade).OnComplete(Weak(), [group = _canvasGroup] { group->SetAcceptsInput(true); });
}

void BasicModal::Show(const std::string& description) {
  SetDescription(description);
  Show();
}

void BasicModal::Show(const std::string& title, const std::string& description) {
  SetTitle(title);
  SetDescription(description);
  Show();
}

void BasicModal::ShowNotice(const std::string& title, const std::string& description) {
  Show(title, description);
  SetOnConfirm(nullptr);
}

void BasicModal::ShowEmptyField(const std::string& fieldName) {
  SetTitle("Campo obrigatório");
  // Markup is needed for the coloured, bold field name. SetDescription turns it off again, so a
  // later plain message is not read as markup.
  _descriptionDisplay->SetMarkup(true);
  _descriptionDisplay->SetText("Por favor, preencha o campo <color=" + kit::MarkupColor(kit::Colors().emphasis) + "><b>" +
                               fieldName + "</b></color>.");
  Show();
  _onConfirm = nullptr;
}

void BasicModal::Confirm() { Close(_onConfirm); }

void BasicModal::Cancel() { Close(_onCancel); }

// Takes the key just while the dialog is fully shown. Hidden, it does not block; during either
// fade it does not accept input; in those cases it returns false and the key is left to others.
bool BasicModal::OnBack() {
  if (!_canvasGroup->BlocksInput() || !_canvasGroup->AcceptsInput()) return false;
  if (_hasCancel) Cancel();
  else Confirm();
  return true;
}

void BasicModal::Close(const Action& then) {
  _canvasGroup->SetAcceptsInput(false);
  // The callback is read when the fade ends, so it may still be set after this call.
  const Action* callback = &then;
  FadeTo(*_canvasGroup, 0, kFade).OnComplete(Weak(), [this, callback] {
    _canvasGroup->SetBlocksInput(false);
    // Runs a copy, since the callback may replace or clear the member it came from. Blocking has
    // already ended by now, so a callback that shows the dialog again keeps its new blocking.
    Action run = *callback;
    if (run) run();
  });
}

ModalFrame BuildModalFrame(Object& parent, const std::string& name) {
  Object& root = parent.AddChild(name);
  root.Transform().Stretch();
  kit::FadeGroup(root, false);
  kit::Scrim(root);

  auto& card = kit::Panel(root, "Card", kit::Colors().background, 28, true);
  card.GetObject().Transform().Place({0.5f, 0.5f}, {0, 0}, {620, 560});
  auto& title = kit::Text(card.GetObject(), "Title", "", kit::kTitle, kit::Colors().heading);
  title.SetBold(true);
  title.SetShrinkToFit(24);
  title.GetObject().Transform().StretchWidth(0, 36, 70, 36);
  auto& description = kit::Text(card.GetObject(), "Description", "", kit::kBody, kit::Colors().text);
  description.SetShrinkToFit(18);
  // Stretched over the 620 by 560 card less 72 and 270, the description is 548 by 290 and runs
  // from 120 to 410. The title ends at 106 and the buttons start at 560 - 36 - 96 = 428.
  description.GetObject().Transform().SetAnchors({0, 0}, {1, 1});
  description.GetObject().Transform().SetPivot({0.5f, 0});
  description.GetObject().Transform().SetAnchoredPosition({0, 120});
  description.GetObject().Transform().SetSizeDelta({-72, -270});
  return {&root, &card.GetObject(), &title, &description};
}

void AddModalButtons(const ModalFrame& frame, BasicModal& modal, const std::string& confirmCaption,
                     const std::string& cancelCaption) {
  bool twoButtons = !cancelCaption.empty();
  modal.SetHasCancel(twoButtons);
  auto& confirm = kit::TextButton(*frame.card, "Confirm", confirmCaption);
  // Two buttons are centred at a quarter and three quarters of the card: Cancel covers 30 to 280
  // and Confirm 340 to 590. A lone Confirm sits in the middle, 360 wide.
  confirm.GetObject().Transform().Place({twoButtons ? 0.75f : 0.5f, 1}, {0, -36}, {twoButtons ? 250.0f : 360.0f, 96});
  confirm.GetObject().Transform().SetPivot({0.5f, 1});
  confirm.OnClick([&modal] { modal.Confirm(); });
  if (twoButtons) {
    auto& cancel = kit::TextButton(*frame.card, "Cancel", cancelCaption, kit::ButtonStyle::Secondary);
    cancel.GetObject().Transform().Place({0.25f, 1}, {0, -36}, {250, 96});
    cancel.GetObject().Transform().SetPivot({0.5f, 1});
    cancel.OnClick([&modal] { modal.Cancel(); });
  }
}

BasicModal& MakeBasicModal(Object& parent, const std::string& name, const std::string& confirmCaption,
                           const std::string& cancelCaption) {
  ModalFrame frame = BuildModalFrame(parent, name);
  // The frame comes first because it supplies the labels and puts on the root the PanelGroup that
  // Awake requires; the buttons come last because they capture the modal.
  auto& modal = frame.root->AddComponent<BasicModal>(frame.title, frame.description);
  AddModalButtons(frame, modal, confirmCaption, cancelCaption);
  return modal;
}

}  // namespace Vessora::Tallykeep::V2
