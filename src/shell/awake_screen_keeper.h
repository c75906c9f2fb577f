#pragma once
// Keeps the screen from sleeping while its screen is shown (the play screen, where the phone
// lies on the table), unless the user turned it off in "Configurações". The screen may sleep
// again in the background and once this screen is left.
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class AwakeScreenKeeper : public platform::Component {
 public:
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  const char* TypeName() const override { return "AwakeScreenKeeper"; }

 private:
  void Apply(bool inForeground);
};

}  // namespace Vessora::Tallykeep::V2
