/*
 * Adds one text field to the common modal frame and hangs the modal component on the frame's root.
 * The component comes before the buttons, because AddModalButtons needs it to wire them.
 */
#include "shell/initial_points_modal.h"

#include "platform/scene/object.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr int kCharacterLimit = 60;
}

InitialPointsModal& MakeInitialPointsModal(Object& parent, const std::string& name, const std::string& title,
                                           const std::string& description, const std::string& placeholder,
                                           TextField::Content content, const std::string& confirmCaption) {
  ModalFrame frame = BuildModalFrame(parent, name);
  frame.title->SetText(title);
  frame.description->SetText(description);
  // The description gives room to the field between it and the buttons.
  frame.description->GetObject().Transform().SetSizeDelta({-72, -400});
  auto& field = kit::Field(*frame.card, "Value", placeholder, content);
  field.SetCharacterLimit(kCharacterLimit);
  // Anchor and pivot lie on the same edge line, so the 290 offset runs from the card's edge to the
  // field's edge and does not depend on the field's height.
  field.GetObject().Transform().Place({0.5f, 0}, {0, 290}, {540, kit::kTouchTarget});
  field.GetObject().Transform().SetPivot({0.5f, 0});
  auto& modal = frame.root->AddComponent<InitialPointsModal>(frame.title, frame.description, &field);
  AddModalButtons(frame, modal, confirmCaption, "Cancelar");
  return modal;
}

}  // namespace Vessora::Tallykeep::V2
