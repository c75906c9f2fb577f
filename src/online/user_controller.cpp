/*
 * Drives the account form in one of two modes, create or update, chosen by whether a session is
 * signed in. Awake sets the captions and the back action, and Start fills in the stored profile.
 * SignUp checks the fields, locks the form and starts the request that CreateUser describes; the
 * reply body comes back to CreateUserResponse. That stores the profile and greets the user, or
 * shows the service's field errors.
 */
#include "online/user_controller.h"

#include "core/account_session.h"
#include "core/game_manager.h"
#include "core/web_service.h"
#include "online/form_replies.h"
#include "online/welcome.h"
#include "platform/net/url_escape.h"
#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
// The order here is the order in which field errors are shown.
const std::vector<std::string> kFormKeys = {"name", "email", "password", "gender", "birthday"};
constexpr const char* kDialogTitle = "Cadastro";
constexpr const char* kAccountSavedSignInFailedText =
    "Sua conta foi salva, mas não foi possível concluir o login neste aparelho. Entre com seu e-mail e senha.";
}

UserController::UserController(const UserFormParts& parts)
    : _nameDisplay(parts.nameDisplay),
      _emailDisplay(parts.emailDisplay),
      _passwordDisplay(parts.passwordDisplay),
      _passwordConfirmDisplay(parts.passwordConfirmDisplay),
      _buttonTextDisplay(parts.buttonTextDisplay),
      _genderDisplay(parts.genderDisplay),
      _alertModal(parts.alertModal) {}

void UserController::Awake() {
  // The panel must be there from the start: SignUp uses it to lock the form, and CreateUser hands
  // it to the reply handlers.
  _canvasGroup = &platform::Require<PanelGroup>(*this, "a PanelGroup");
  platform::Require(*this, _buttonTextDisplay, "the submit button's caption");
  if (AccountSession::IsSignedIn()) {
    GameManager::Instance().InitTaskBar("Atualizar Cadastro", LoadMainScene);
    _buttonTextDisplay->SetText("ATUALIZAR");
  } else {
    // Without a session the back action returns to the sign-up choice; with one it goes to "Main".
    GameManager::Instance().InitTaskBar("Cadastre-se", LoadSignUpScene);
    _buttonTextDisplay->SetText("CADASTRAR");
  }
}

void UserController::Start() {
  AccountProfile stored = AccountSession::Profile();
  if (stored.name) _nameDisplay->SetText(*stored.name);
  if (stored.email) {
    _emailDisplay->SetText(*stored.email);
    // An e-mail that was filled in cannot be edited, whether it came from an account or from
    // Facebook.
    _emailDisplay->SetInteractable(false);
  }
  if (stored.gender) _genderDisplay->SetGenderSelected(*stored.gender);
}

void UserController::LoadSignUpScene() { Engine::Current().LoadScreen("SignUp"); }

void UserController::LoadMainScene() { LoadMainScreen(); }

// Checks from the top of the form down and reports only the first problem; the request starts when
// none is left.
void UserController::SignUp() {
  if (_nameDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("Seu Nome");
  } else if (_emailDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("E-mail");
  } else if (_passwordDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("Senha");
  } else if (_passwordDisplay->Text() != _passwordConfirmDisplay->Text()) {
    _alertModal->ShowNotice("Confirmar senha", "As senhas não correspondem");
  } else {
    // Locked before the routine starts, so a second tap cannot send the form twice.
    _canvasGroup->SetAcceptsInput(false);
    StartRoutine(CreateUser());
  }
}

// Not a coroutine itself: the fields are read at the call, and the routine returned is the one
// from RunServiceRequest.
Routine UserController::CreateUser() {
  // Read once, so that the resource and the last request argument, which goes with it, agree.
  bool update = AccountSession::IsSignedIn();
  // The form has no birthday field, so a fixed value is sent.
  std::string form = FormEncode({{"name", _nameDisplay->Text()},
                                 {"email", _emailDisplay->Text()},
                                 {"password", _passwordDisplay->Text()},
                                 {"gender", _genderDisplay->GenderSelected()},
                                 {"birthday", "0000-00-00"}});
  return RunServiceRequest({"POST", update ? UpdateUserResource : CreateUserResource, std::move(form), update},
                           FormReplyHandlers(*_canvasGroup, *_alertModal, kDialogTitle,
                                             [this](const std::string& body) { CreateUserResponse(body); }));
}

void UserController::CreateUserResponse(const std::string& json) {
  LogReply("Response: ", json);
  auto reply = ParseReplyObject(json);
  if (!reply) return;
  // The type of "message" decides: a text means success, while field errors come as an object of
  // arrays.
  if (reply->GetString("message")) {
    GameManager::Instance().LogEventGA("Cadastre-se", "Cadastro Manual", "Terminou");
    AccountProfile typed{.name = _nameDisplay->Text(), .email = _emailDisplay->Text(), .gender = _genderDisplay->GenderSelected()};
    auto token = reply->GetString("user_token");
    // A reply without a token still updates the stored profile but leaves the session as it is.
    if (!token) {
      AccountSession::StoreProfile(typed);
    } else if (!AccountSession::SignIn(*token, typed)) {
      _alertModal->ShowNotice(kDialogTitle, kAccountSavedSignInFailedText);
      return;
    }
    ShowWelcome(*_alertModal);
    return;
  }
  std::vector<std::string> errors = GetMessageErrors(reply->Get("message"), kFormKeys);
  std::string lines;
  // The break goes before every line but the first: "A" and "B" give "A\nB".
  for (size_t i = 0; i < errors.size(); ++i) lines += (i ? "\n" : "") + errors[i];
  _alertModal->ShowNotice(kDialogTitle, lines);
}

// Walks the keys, not the reply, so keys outside the list are ignored. With the form's keys,
// {"email": ["x"], "name": ["y", "z"]} gives y, z, x.
std::vector<std::string> UserController::GetMessageErrors(const std::optional<JsonValue>& message,
                                                          const std::vector<std::string>& keys) {
  std::vector<std::string> errors;
  if (!message || !message->IsObject()) return errors;
  for (const std::string& key : keys)
    for (const JsonValue& item : message->GetArray(key).value_or(std::vector<JsonValue>{}))
      errors.push_back(item.AsString().value_or(""));
  return errors;
}

}  // namespace Vessora::Tallykeep::V2
