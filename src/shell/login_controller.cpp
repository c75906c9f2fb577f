#include "shell/login_controller.h"

#include "core/web_service.h"
#include "platform/core/log.h"
#include "platform/data/json_value.h"
#include "platform/data/settings.h"
#include "platform/scene/object.h"
#include "shell/game_controller.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;


void LoginController::Awake() { _taskBarController = GetObject().GetComponent<GameController>(); }

void LoginController::Start() {
  if (!Settings::HasKey(kUserTokenKey)) return;
  UpdateInfo();
  StartRoutine(RequestProfile());
}

void LoginController::UpdateInfo() {
  if (!Settings::HasKey("Name")) {
    _taskBarController->SetIsLogged(false);
    return;
  }
  _taskBarController->SetName(Settings::GetString("Name"));
  _taskBarController->SetIsLogged(true);
}

Routine LoginController::RequestProfile() {
  return RunServiceRequest({"GET", ProfileResource, "", Settings::HasKey(kUserTokenKey)},
                           {.succeeded = [this](const std::string& body) { HandleProfileReply(body); }});
}

void LoginController::HandleProfileReply(const std::string& text) {
  LogReply("Profile Response: ", text);
  auto reply = JsonValue::Parse(text);
  if (!reply || !reply->IsObject()) return;
  auto user = reply->Get("user");
  if (!user || !user->IsObject()) return;
  for (auto [key, stored] : {std::pair{"name", "Name"}, {"email", "Email"}, {"gender", "Gender"}}) {
    std::optional<std::string> value = user->GetString(key);
    Settings::SetString(stored, value ? std::optional<std::string_view>(*value) : std::nullopt);
  }
  UpdateInfo();
}

}  // namespace Vessora::Tallykeep::V2
