/*
 * Ties the screen names passed to LoadScreen, such as "Type", to the functions that build those
 * screens.
 */
#include "setup/setup_screens.h"

namespace Vessora::Tallykeep::V2 {

void RegisterSetupScreens(platform::ScreenRegistry& registry) {
  registry.Register("Help", BuildHelpScreen);
  registry.Register("Main", BuildMainScreen);
  registry.Register("Type", BuildTypeScreen);
  registry.Register("TypePlayers", BuildTypePlayersScreen);
}

}  // namespace Vessora::Tallykeep::V2
