/*
 * Checks the typed e-mail and password, posts them to the web service and signs the user in with
 * the token that comes back. SignIn stops at the first empty field, otherwise locks the form and
 * starts Authenticate, whose success handler passes the body to AuthenticateResponse. Awake must
 * have run before SignIn, because it finds the panel group that is locked.
 */
#include "online/authenticate_controller.h"

#include "core/account_session.h"
#include "core/game_manager.h"
#include "core/web_service.h"
#include "online/form_replies.h"
#include "online/welcome.h"
#include "platform/net/url_escape.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr const char* kDialogTitle = "Autenticação";
}

void AuthenticateController::Awake() {
  _canvasGroup = &platform::Require<PanelGroup>(*this, "a PanelGroup");
  GameManager::Instance().InitTaskBar("Login", LoadMainScene);
}

void AuthenticateController::LoadMainScene() { LoadMainScreen(); }

void AuthenticateController::SignIn() {
  auto& core = GameManager::Instance();
  core.LogEventGA("Login", "Clicou", "Entrar");
  if (_emailDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("E-mail");
    return;
  }
  core.LogEventGA("Login", "Preencheu", "E-mail");
  if (_passwordDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("Senha");
    return;
  }
  core.LogEventGA("Login", "Preencheu", "Senha");
  // Locked before the request starts, so a second touch cannot send the form twice; the completed
  // handler from FormReplyHandlers unlocks it.
  _canvasGroup->SetAcceptsInput(false);
  StartRoutine(Authenticate());
}

Routine AuthenticateController::Authenticate() {
  std::string form = FormEncode({{"email", _emailDisplay->Text()}, {"password", _passwordDisplay->Text()}});
  return RunServiceRequest({"POST", AuthenticateResource, std::move(form), false},
                           FormReplyHandlers(*_canvasGroup, *_alertModal, kDialogTitle,
                                             [this](const std::string& body) { AuthenticateResponse(body); }));
}

void AuthenticateController::AuthenticateResponse(const std::string& json) {
  LogReply("Authenticate Response: ", json);
  auto reply = ParseReplyObject(json);
  if (!reply) return;
  // The token alone decides success here: a reply without one shows its message, or an empty text
  // when it has none.
  if (auto token = reply->GetString("user_token")) {
    if (AccountSession::SignIn(*token, {.email = _emailDisplay->Text()}))
      ShowWelcome(*_alertModal);
    else
      _alertModal->ShowNotice(kDialogTitle, kSignInFailedText);
    return;
  }
  _alertModal->ShowNotice(kDialogTitle, reply->GetString("message").value_or(""));
}

}  // namespace Vessora::Tallykeep::V2
