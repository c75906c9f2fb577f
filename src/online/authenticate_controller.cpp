#include "online/authenticate_controller.h"

#include "core/game_manager.h"
#include "core/web_service.h"
#include "online/welcome.h"
#include "platform/data/settings.h"
#include "platform/net/url_escape.h"
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void AuthenticateController::Awake() {
  _canvasGroup = GetObject().GetComponent<PanelGroup>();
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
  _canvasGroup->SetAcceptsInput(false);
  StartRoutine(Authenticate());
}

Routine AuthenticateController::Authenticate() {
  std::string form = FormEncode({{"email", _emailDisplay->Text()}, {"password", _passwordDisplay->Text()}});
  return RunServiceRequest({"POST", AuthenticateResource, std::move(form), false},
                             {.completed = [this] { _canvasGroup->SetAcceptsInput(true); },
                              .succeeded = [this](const std::string& body) { AuthenticateResponse(body); }});
}

void AuthenticateController::AuthenticateResponse(const std::string& json) {
  LogReply("Authenticate Response: ", json);
  auto reply = ParseReplyObject(json);
  if (!reply) return;
  if (auto token = reply->GetString("user_token")) {
    Settings::SetString(kUserTokenKey, *token);
    ShowWelcome(*_alertModal);
    return;
  }
  _alertModal->Show("Autenticação", reply->GetString("message").value_or(""));
  _alertModal->SetOnConfirm(nullptr);
}

}  // namespace Vessora::Tallykeep::V2
