/*
 * Runs both ways into the form "User". The Facebook path goes from the login to AuthCallback, on
 * to a profile query and then to ApiCallback, which stores what it got. The manual path clears the
 * stored profile instead. In both, the store must be changed before the screen loads, because
 * UserController::Start fills the form from it.
 */
#include "online/sign_up_controller.h"

#include "core/account_session.h"
#include "core/game_manager.h"
#include "online/gender_display.h"
#include "online/welcome.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void SignUpController::Awake() {
  GameManager::Instance().InitTaskBar("Cadastre-se", LoadMainScene);
}

void SignUpController::LoadMainScene() { LoadMainScreen(); }

void SignUpController::SignUpWithFacebook() {
  GameManager::Instance().LogEventGA("Cadastre-se", "Entrar com Facebook", std::nullopt);
  GameManager::Instance().Social().LogInWithReadPermissions(
      {"public_profile", "email", "user_birthday"},
      [this](const SocialLoginResult& result) { AuthCallback(&result); });
}

// The branches on the result only write the log. Whether to go on is decided below by IsLoggedIn,
// not by this result; only a null result ends the method early.
void SignUpController::AuthCallback(const SocialLoginResult* result) {
  if (!result) {
    Log::Debug("Null Response\n");
    return;
  }
  if (!result->error.empty()) {
    Log::Debug("Error - Check log for details");
    Log::Debug("Error Response:\n" + result->error);
  } else if (result->cancelled) {
    Log::Debug("Cancelled - Check log for details");
    Log::Debug("Cancelled Response:\n" + result->rawResult);
  } else if (result->rawResult.empty()) {
    Log::Debug("Empty Response\n");
  } else {
    // The client's raw result never holds the access token.
    Log::Debug("Success - Check log for details");
    Log::Debug("Success Response:\n" + result->rawResult);
  }
  auto& social = GameManager::Instance().Social();
  if (!social.IsLoggedIn()) return;
  // The reply may come after this screen has gone; it is then dropped.
  social.GraphGet(ProfileQuery, [self = Weak()](const SocialGraphResult& reply) {
    if (auto alive = self.lock()) static_cast<SignUpController*>(alive.get())->ApiCallback(reply);
  });
}

// Without a JSON object as reply nothing is stored and the sign-up screen stays open.
void SignUpController::ApiCallback(const SocialGraphResult& result) {
  if (!result.dictionary || !result.dictionary->IsObject()) return;
  const JsonValue& profile = *result.dictionary;
  // Fields that the reply lacks stay nullopt, and the form then leaves the matching input
  // untouched.
  AccountProfile social{.name = profile.GetString("name"), .email = profile.GetString("email")};
  if (auto gender = profile.GetString("gender")) social.gender = GenderDisplay::FromSocialGender(*gender);
  // The address is nested two levels down, as in {"picture": {"data": {"url": "..."}}}; if a level
  // is missing, the picture stays unset.
  if (auto picture = profile.Get("picture"))
    if (auto data = picture->Get("data")) social.picture = data->GetString("url");
  AccountSession::StoreProfile(social);
  Engine::Current().LoadScreen("User");
}

void SignUpController::LoadUserScene() {
  GameManager::Instance().LogEventGA("Cadastre-se", "Cadastro Manual", "Iniciou");
  // Otherwise a name or e-mail from an earlier Facebook attempt would appear in the form, with the
  // e-mail locked.
  AccountSession::ClearProfile();
  Engine::Current().LoadScreen("User");
}

}  // namespace Vessora::Tallykeep::V2
