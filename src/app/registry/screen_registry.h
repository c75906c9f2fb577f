#pragma once
// Every screen design of the app, registered by name.
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScreens(platform::ScreenRegistry& registry);

// The first screen of the app.
inline constexpr const char* kFirstScreen = "Loading";

// Registers every screen, makes the app core and loads the first screen.
void StartApp(platform::Engine& engine);

}  // namespace Vessora::Tallykeep::V2
