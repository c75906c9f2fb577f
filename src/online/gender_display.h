#pragma once
// The gender choice: the active toggles below this object, in hierarchy order, collected when
// the screen is created. A toggle's value is the text of its first label; the selection
// reads as the value of the last toggle that is on (empty text when none is).
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/toggle.h"

namespace Vessora::Tallykeep::V2 {

class GenderDisplay : public platform::Component {
 public:
  // The toggles' values, as the form sends and stores them.
  static constexpr const char* kMale = "MASCULINO";
  static constexpr const char* kFemale = "FEMININO";

  // A social profile's gender as a toggle's value: "male" and "female" (any letter case) map
  // to the toggles; any other text is kept upper-cased.
  static std::string FromSocialGender(std::string_view gender);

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
