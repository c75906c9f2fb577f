#pragma once
// The designs of the scoring screens, registered by scoring_screens.cpp.
#include <string>

#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace Vessora::Tallykeep::V2 {

// A play screen with room for `groups` groups: columns up to 4, rows in a scroll beyond.
void BuildPlayScreen(platform::Object& root, int groups);
void BuildTrophy(platform::Object& root);
// The design kit's text button in gold, for the step that moves the game on.
platform::Button& GoldButton(platform::Object& parent, std::string name, std::string caption);
// A group's points field on a white card, for whole numbers.
platform::TextField& BuildPointsField(platform::Object& box, float fontSize);

}  // namespace Vessora::Tallykeep::V2
