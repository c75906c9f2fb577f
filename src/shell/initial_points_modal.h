#pragma once
// A BasicModal with one text field: the chooser asks for a game's initial points with it, and
// for a game suggestion. Value is the field's text exactly as typed; callers parse it.
//
//   InitialPointsModal& modal = MakeInitialPointsModal(root, "InitialPointsModal", "Pontos iniciais",
//       "Com quantos pontos cada jogador começa?", "Ex.: 1000", TextField::Content::Integer);
//   modal.SetOnConfirm([&modal] { use(modal.Value()); });
//   modal.Show();
#include <string>

#include "platform/ui/text_field.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

class InitialPointsModal : public BasicModal {
 public:
  InitialPointsModal(platform::Label* titleDisplay, platform::Label* descriptionDisplay,
                     platform::TextField* initialValueDisplay)
      : BasicModal(titleDisplay, descriptionDisplay), _initialValueDisplay(initialValueDisplay) {}

  const std::string& Value() const { return _initialValueDisplay->Text(); }
  const char* TypeName() const override { return "InitialPointsModal"; }

 private:
  platform::TextField* _initialValueDisplay;
};

// Builds a hidden dialog as the last child of `parent`, with the title and description given,
// the field (object "Value") above the confirm button and "Cancelar".
InitialPointsModal& MakeInitialPointsModal(platform::Object& parent, const std::string& name, const std::string& title,
                                           const std::string& description, const std::string& placeholder,
                                           platform::TextField::Content content,
                                           const std::string& confirmCaption = "Confirmar");

}  // namespace Vessora::Tallykeep::V2
