#pragma once
// Moves its object to the last place among its siblings each time the object becomes active,
// so it is drawn above them.
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class BringToFront : public platform::Component {
 public:
  void OnEnable() override;
  const char* TypeName() const override { return "BringToFront"; }
};

}  // namespace Vessora::Tallykeep::V2
