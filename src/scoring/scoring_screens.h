#pragma once
// The scoring screens: the play screens "PlayG1" to "PlayG4" and "PlayGN" (5 to 12 groups),
// and "Trophy".
#include <string>

#include "model/gambling.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr int kMaxGroups = 12;

void RegisterScoringScreens(platform::ScreenRegistry& registry);

// "PlayG{0}" with the record's number of groups up to 4, "PlayGN" beyond.
std::string PlayScreenName(const Gambling& gambling);

}  // namespace Vessora::Tallykeep::V2
