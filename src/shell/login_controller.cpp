#include "shell/login_controller.h"

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/data/json_value.h"
#include "platform/data/settings.h"
#include "platform/routine/http_await.h"
#include "platform/scene/object.h"
#include "shell/game_controller.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr const char* kUserToken = "UserToken";
}

void LoginController::Awake() { _taskBarController = GetObject().GetComponent<GameController>(); }

void LoginController::Start() {
  if (!Settings::HasKey(kUserToken)) return;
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
  HttpRequest request;
  request.method = "GET";
  request.url = GameManager::Instance().VessoraRequestUrl() + ProfileResource;
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  if (Settings::HasKey(kUserToken)) request.headers.push_back({"UserToken", Settings::GetString(kUserToken)});

  HttpResponse reply = co_await Fetch(std::move(request));
  if (reply.networkError)
    Log::Error(reply.error);
  else if (reply.status < 202)
    HandleProfileReply(reply.body);
  else
    Log::Error(reply.body);
}

void LoginController::HandleProfileReply(const std::string& text) {
  Log::Info("Profile Response: " + text);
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
