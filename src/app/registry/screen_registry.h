#pragma once
// Every screen design of the app, registered by name.
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScreens(platform::ScreenRegistry& registry);

// The first screen of the app.
inline constexpr const char* kFirstScreen = "Loading";

}  // namespace Vessora::Tallykeep::V2
