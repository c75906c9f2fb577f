/*
 * Ties the screen names to their builders; Engine::LoadScreen takes the same names, such as
 * "User", so they must match.
 */
#include "online/online_screens.h"

namespace Vessora::Tallykeep::V2 {

void RegisterOnlineScreens(platform::ScreenRegistry& registry) {
  registry.Register("Authenticate", BuildAuthenticateScreen);
  registry.Register("SignUp", BuildSignUpScreen);
  registry.Register("User", BuildUserScreen);
  registry.Register("Profile", BuildProfileScreen);
}

}  // namespace Vessora::Tallykeep::V2
