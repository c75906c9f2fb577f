#pragma once
// The online account and history screens: "Authenticate", "SignUp", "User" and "Profile".
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void RegisterOnlineScreens(platform::ScreenRegistry& registry);

// The designs, one per screen.
void BuildAuthenticateScreen(platform::Object& root);
void BuildSignUpScreen(platform::Object& root);
void BuildUserScreen(platform::Object& root);
void BuildProfileScreen(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
