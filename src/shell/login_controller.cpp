/*
 * Fills the task bar's header from the stored profile first and again after the service replies,
 * so a known name shows while the request is still running. Both passes go through UpdateInfo,
 * which reads only AccountSession: a reply reaches the header by being stored first. Awake has to
 * run before either, since it finds the GameController they write to.
 */
#include "shell/login_controller.h"

#include "core/account_session.h"
#include "core/web_service.h"
#include "platform/core/log.h"
#include "platform/data/json_value.h"
#include "platform/scene/object.h"
#include "shell/basic_modal.h"
#include "shell/game_controller.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
// Across task bars, for this run.
bool unreachableTold = false;
}  // namespace

void LoginController::Awake() {
  _taskBarController = &platform::Require<GameController>(*this, "the task bar's GameController");
  platform::Require(*this, _notice, "its notice dialog");
}

void LoginController::Start() {
  // Signed out, the header is left as it stands and nothing is requested.
  if (!AccountSession::IsSignedIn()) return;
  UpdateInfo();
  StartRoutine(RequestProfile());
}

void LoginController::UpdateInfo() {
  auto name = AccountSession::Profile().name;
  if (!name) {
    _taskBarController->SetIsLogged(false);
    return;
  }
  _taskBarController->SetName(*name);
  _taskBarController->SetIsLogged(true);
}

Routine LoginController::RequestProfile() {
  return RunServiceRequest({"GET", ProfileResource, "", AccountSession::IsSignedIn()},
                           {.succeeded =
                                [this](const std::string& body) {
                                  // Any reply that counts as a success arms the notice again, even
                                  // if its body proves unusable below.
                                  unreachableTold = false;
                                  HandleProfileReply(body);
                                },
                            .unreachable =
                                [this] {
                                  // The flag outlives this component, so the controller of the
                                  // next screen stays quiet about the same outage.
                                  if (unreachableTold) return;
                                  unreachableTold = true;
                                  _notice->ShowNotice(kServiceUnreachableTitle, kServiceUnreachableText);
                                }});
}

void LoginController::HandleProfileReply(const std::string& text) {
  LogReply("Profile Response: ", text);
  auto reply = JsonValue::Parse(text);
  // Text that does not parse, or has no user object, leaves the stored profile and the header
  // unchanged.
  if (!reply || !reply->IsObject()) return;
  auto user = reply->Get("user");
  if (!user || !user->IsObject()) return;
  // A key the reply lacks is stored as empty text.
  AccountSession::StoreProfile({.name = user->GetString("name").value_or(""),
                                .email = user->GetString("email").value_or(""),
                                .gender = user->GetString("gender").value_or("")});
  UpdateInfo();
}

}  // namespace Vessora::Tallykeep::V2
