#include "app/registry/screen_registry.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScreens(platform::ScreenRegistry& registry) {
  // Each subsystem adds its screens here as it lands.
  (void)registry;
}

}  // namespace Vessora::Tallykeep::V2
