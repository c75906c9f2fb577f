#pragma once
// Every screen design of the app, registered by name.
#include <string>

#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScreens(platform::ScreenRegistry& registry);

// The first screen of the app.
inline constexpr const char* kFirstScreen = "Loading";

// Registers every screen, makes the app core and loads the first screen.
void StartApp(platform::Engine& engine);
// Follower mode: registers every screen, makes the app core and follows the live table `code`
// (its read-only screen in place of the first screen; no upload outbox, no account).
void StartFollowing(platform::Engine& engine, const std::string& code);

}  // namespace Vessora::Tallykeep::V2
