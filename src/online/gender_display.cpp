/*
 * Reads and sets the gender choice through the texts of the toggles' labels. Awake must collect
 * the toggles first; before that the selection reads as empty and setting it does nothing.
 */
#include "online/gender_display.h"

#include "platform/core/text.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

// "Male" becomes "MALE" and then "MASCULINO", while "other" comes back as "OTHER".
std::string GenderDisplay::FromSocialGender(std::string_view gender) {
  std::string upper = ToUpper(std::string(gender));
  if (upper == "MALE") return kMale;
  if (upper == "FEMALE") return kFemale;
  return upper;
}

void GenderDisplay::Awake() { _togglesGender = platform::RequireInChildren<Toggle>(*this, "gender toggles"); }

std::string GenderDisplay::ValueOf(const Toggle& toggle) {
  auto labels = toggle.GetObject().GetComponentsInChildren<Label>();
  return labels.empty() ? std::string() : labels.front()->Text();
}

std::string GenderDisplay::GenderSelected() const {
  std::string selected;
  // No early exit, so a later toggle that is on replaces an earlier one.
  for (const Toggle* toggle : _togglesGender)
    if (toggle->IsOn()) selected = ValueOf(*toggle);
  return selected;
}

void GenderDisplay::SetGenderSelected(const std::string& gender) {
  // Toggles that do not match are set to off, so a text that fits none asks for no selection.
  for (Toggle* toggle : _togglesGender) toggle->SetIsOn(ValueOf(*toggle) == gender);
}

}  // namespace Vessora::Tallykeep::V2
