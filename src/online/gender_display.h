#pragma once
// The gender choice: the active toggles below this object, in hierarchy order, collected when
// the screen is created. A toggle's value is the text of its first label; the selection
// reads as the value of the last toggle that is on (empty text when none is).
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/toggle.h"

namespace Vessora::Tallykeep::V2 {

class GenderDisplay : public platform::Component {
 public:
  std::string GenderSelected() const;
  // Turns on exactly the toggles whose value equals `gender` (letter case counts).
  void SetGenderSelected(const std::string& gender);

  void Awake() override;
  const char* TypeName() const override { return "GenderDisplay"; }

 private:
  static std::string ValueOf(const platform::Toggle& toggle);
  std::vector<platform::Toggle*> _togglesGender;
};

}  // namespace Vessora::Tallykeep::V2
