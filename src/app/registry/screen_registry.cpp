#include "app/registry/screen_registry.h"

#include "setup/setup_screens.h"
#include "shell/shell_screens.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScreens(platform::ScreenRegistry& registry) {
  // Each subsystem adds its screens here as it lands.
  RegisterShellScreens(registry);
  RegisterSetupScreens(registry);
  (void)registry;
}

}  // namespace Vessora::Tallykeep::V2
