#pragma once
// The start screen: clears the current game when it first runs; its start button offers to
// continue a saved game (continuing deletes the file and opens its play screen) or goes on to
// the chooser. Declining keeps the saved game for the next time.
#include <string>

#include "platform/scene/component.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

class HelpController : public platform::Component {
 public:
  // `modalDescription` holds "{0}" for the saved game's display name.
  HelpController(BasicModal* loadStateModal, std::string modalDescription)
      : _loadStateModal(loadStateModal), _modalDescription(std::move(modalDescription)) {}

  void StartGame();
  void LoadGame();
  void NewGame();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "HelpController"; }

 private:
  BasicModal* _loadStateModal;
  std::string _modalDescription;
};

}  // namespace Vessora::Tallykeep::V2
