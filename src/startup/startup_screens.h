#pragma once
// The start-up screens: "Loading", the first screen of the app, with the banner carousel.
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterStartupScreens(platform::ScreenRegistry& registry);

// The design of "Loading": felt backdrop, logo, the app name, the loader and the carousel.
void BuildLoadingScreen(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
