#pragma once
// The sign-up choice of the screen "SignUp": through Facebook (the profile's name, e-mail,
// gender and picture address are stored and the form "User" opens pre-filled) or by hand (the
// stored profile is cleared first). Neither creates an account by itself.
#include "platform/scene/component.h"
#include "platform/services/social_client.h"

namespace Vessora::Tallykeep::V2 {

class SignUpController : public platform::Component {
 public:
  static constexpr const char* ProfileQuery = "/me?fields=id,name,email,gender,picture";

  // Button handlers.
  void SignUpWithFacebook();
  void LoadUserScene();
  // The Facebook login's outcome; null when there is none.
  void AuthCallback(const platform::SocialLoginResult* result);
  void ApiCallback(const platform::SocialGraphResult& result);
  static void LoadMainScene();

  void Awake() override;
  const char* TypeName() const override { return "SignUpController"; }
};

}  // namespace Vessora::Tallykeep::V2
