#pragma once
// The set-up flow's screens: "Help" (start), "Main" (chooser), "Type" (game mode and match
// count) and "TypePlayers" (players and names).
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterSetupScreens(platform::ScreenRegistry& registry);

// Each screen's design.
void BuildHelpScreen(platform::Object& root);
void BuildMainScreen(platform::Object& root);
void BuildTypeScreen(platform::Object& root);
void BuildTypePlayersScreen(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
