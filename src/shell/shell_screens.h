#pragma once
// The shell's screens: "About" and "Preferences" ("Configurações").
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterShellScreens(platform::ScreenRegistry& registry);
void BuildPreferences(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
