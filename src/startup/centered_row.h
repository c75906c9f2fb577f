#pragma once
// Lines up the active children of its object side by side, centred as a group, each keeping
// its own size. The carousel's page markers sit in one, however many pages there are.
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class CenteredRow : public platform::Component {
 public:
  explicit CenteredRow(float spacing) : spacing_(spacing) {}

  void Update(float dt) override;
  const char* TypeName() const override { return "CenteredRow"; }

 private:
  float spacing_;
};

}  // namespace Vessora::Tallykeep::V2
