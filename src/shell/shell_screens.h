#pragma once
// The shell's screens: "About".
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterShellScreens(platform::ScreenRegistry& registry);

}  // namespace Vessora::Tallykeep::V2
