#pragma once
// The designs of the scoring screens, registered by scoring_screens.cpp.
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

// A play screen with room for `groups` groups: columns up to 4, rows in a scroll beyond.
void BuildPlayScreen(platform::Object& root, int groups);
void BuildTrophy(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
