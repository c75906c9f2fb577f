#pragma once
// The About screen's task bar set-up: the title "Sobre o Tallykeep" and a back button to the
// chooser. On a screen without a task bar it does nothing.
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class AboutDisplay : public platform::Component {
 public:
  static void LoadMainScene();
  void Awake() override;
  const char* TypeName() const override { return "AboutDisplay"; }
};

}  // namespace Vessora::Tallykeep::V2
