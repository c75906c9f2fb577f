#pragma once
// The account form of the screen "User": name, e-mail, password and its confirmation, and the
// gender. Without a stored token it creates an account ("/create-user.json"); with one it
// updates the account ("/update-user.json", with the token). A reply whose "message" is a
// text is a success: the form's name, e-mail and gender are stored (a "user_token" text too)
// and the user is greeted; otherwise the reply's field errors are shown one per line. The
// form takes no input while the request runs. The password is never stored.
#include <optional>
#include <string>
#include <vector>

#include "online/gender_display.h"
#include "platform/data/json_value.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text_field.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

// The design's references of the account form.
struct UserFormParts {
  platform::TextField* nameDisplay = nullptr;
  platform::TextField* emailDisplay = nullptr;
  platform::TextField* passwordDisplay = nullptr;
  platform::TextField* passwordConfirmDisplay = nullptr;
  platform::Label* buttonTextDisplay = nullptr;
  GenderDisplay* genderDisplay = nullptr;
  BasicModal* alertModal = nullptr;
};

class UserController : public platform::Component {
 public:
  static constexpr const char* CreateUserResource = "/create-user.json";
  static constexpr const char* UpdateUserResource = "/update-user.json";

  explicit UserController(const UserFormParts& parts);

  // The submit button.
  void SignUp();
  void CreateUserResponse(const std::string& json);
  // The texts of every array that `message` holds under one of `keys`, key by key; an element
  // that is not a text counts as empty text.
  static std::vector<std::string> GetMessageErrors(const std::optional<platform::JsonValue>& message,
                                                   const std::vector<std::string>& keys);
  static void LoadSignUpScene();
  static void LoadMainScene();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "UserController"; }

 private:
  platform::Routine CreateUser();

  platform::TextField* _nameDisplay;
  platform::TextField* _emailDisplay;
  platform::TextField* _passwordDisplay;
  platform::TextField* _passwordConfirmDisplay;
  platform::Label* _buttonTextDisplay;
  GenderDisplay* _genderDisplay;
  BasicModal* _alertModal;
  platform::PanelGroup* _canvasGroup = nullptr;
};

}  // namespace Vessora::Tallykeep::V2
