#pragma once
// Follower mode's screen, "Follow" (follow/live_follower.h).
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterFollowScreens(platform::ScreenRegistry& registry);

}  // namespace Vessora::Tallykeep::V2
