#pragma once
// The scoring screens: the play screens "PlayG1" to "PlayG4" and "PlayGN" (5 to 12 groups),
// and "Trophy".
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr int kMaxGroups = 12;

void RegisterScoringScreens(platform::ScreenRegistry& registry);

}  // namespace Vessora::Tallykeep::V2
