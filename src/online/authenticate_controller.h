#pragma once
// The sign-in form of the screen "Authenticate": e-mail and password, both required, sent to
// the web service; a reply with a "user_token" text stores it (the user is signed in) and
// greets the user, any other reply shows its "message". The form takes no input while the
// request runs. The password is never stored.
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text_field.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

class AuthenticateController : public platform::Component {
 public:
  static constexpr const char* AuthenticateResource = "/authenticate.json";

  AuthenticateController(platform::TextField* emailDisplay, platform::TextField* passwordDisplay, BasicModal* alertModal)
      : _emailDisplay(emailDisplay), _passwordDisplay(passwordDisplay), _alertModal(alertModal) {}

  // The sign-in button.
  void SignIn();
  void AuthenticateResponse(const std::string& json);
  static void LoadMainScene();

  void Awake() override;
  const char* TypeName() const override { return "AuthenticateController"; }

 private:
  platform::Routine Authenticate();

  platform::TextField* _emailDisplay;
  platform::TextField* _passwordDisplay;
  BasicModal* _alertModal;
  platform::PanelGroup* _canvasGroup = nullptr;
};

}  // namespace Vessora::Tallykeep::V2
