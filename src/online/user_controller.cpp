#include "online/user_controller.h"

#include "core/game_manager.h"
#include "core/web_service.h"
#include "online/welcome.h"
#include "platform/data/settings.h"
#include "platform/net/url_escape.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
const std::vector<std::string> kFormKeys = {"name", "email", "password", "gender", "birthday"};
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
  _canvasGroup = GetObject().GetComponent<PanelGroup>();
  if (IsSignedIn()) {
    GameManager::Instance().InitTaskBar("Atualizar Cadastro", LoadMainScene);
    _buttonTextDisplay->SetText("ATUALIZAR");
  } else {
    GameManager::Instance().InitTaskBar("Cadastre-se", LoadSignUpScene);
    _buttonTextDisplay->SetText("CADASTRAR");
  }
}

void UserController::Start() {
  if (Settings::HasKey("Name")) _nameDisplay->SetText(Settings::GetString("Name"));
  if (Settings::HasKey("Email")) {
    _emailDisplay->SetText(Settings::GetString("Email"));
    _emailDisplay->SetInteractable(false);
  }
  if (Settings::HasKey("Gender")) _genderDisplay->SetGenderSelected(Settings::GetString("Gender"));
}

void UserController::LoadSignUpScene() { Engine::Current().LoadScreen("SignUp"); }

void UserController::LoadMainScene() { LoadMainScreen(); }

void UserController::SignUp() {
  if (_nameDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("Seu Nome");
  } else if (_emailDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("E-mail");
  } else if (_passwordDisplay->Text().empty()) {
    _alertModal->ShowEmptyField("Senha");
  } else if (_passwordDisplay->Text() != _passwordConfirmDisplay->Text()) {
    _alertModal->Show("Confirmar senha", "As senhas não correspondem");
    _alertModal->SetOnConfirm(nullptr);
  } else {
    _canvasGroup->SetAcceptsInput(false);
    StartRoutine(CreateUser());
  }
}

Routine UserController::CreateUser() {
  bool update = IsSignedIn();
  std::string form = FormEncode({{"name", _nameDisplay->Text()},
                                 {"email", _emailDisplay->Text()},
                                 {"password", _passwordDisplay->Text()},
                                 {"gender", _genderDisplay->GenderSelected()},
                                 {"birthday", "0000-00-00"}});
  return RunServiceRequest({"POST", update ? UpdateUserResource : CreateUserResource, std::move(form), update},
                           {.completed = [this] { _canvasGroup->SetAcceptsInput(true); },
                            .succeeded = [this](const std::string& body) { CreateUserResponse(body); }});
}

void UserController::CreateUserResponse(const std::string& json) {
  LogReply("Response: ", json);
  auto reply = ParseReplyObject(json);
  if (!reply) return;
  if (reply->GetString("message")) {
    StoreForm();
    if (auto token = reply->GetString("user_token")) Settings::SetString(kUserTokenKey, *token);
    GameManager::Instance().LogEventGA("Cadastre-se", "Cadastro Manual", "Terminou");
    ShowWelcome(*_alertModal);
    return;
  }
  std::vector<std::string> errors = GetMessageErrors(reply->Get("message"), kFormKeys);
  std::string lines;
  for (size_t i = 0; i < errors.size(); ++i) lines += (i ? "\n" : "") + errors[i];
  _alertModal->Show("Cadastro", lines);
  _alertModal->SetOnConfirm(nullptr);
}

void UserController::StoreForm() {
  Settings::SetString("Name", _nameDisplay->Text());
  Settings::SetString("Email", _emailDisplay->Text());
  Settings::SetString("Gender", _genderDisplay->GenderSelected());
}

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
