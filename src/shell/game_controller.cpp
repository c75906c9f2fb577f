/*
 * Drives the task bar and its sidebar: title and return button, signed-in header, sliding menu and
 * the action behind each menu entry. The return action decides which button is shown and what the
 * back key does, while _sidebarOpened decides whether a tap or key closes the menu first. Menu
 * entries load a screen, open a configured address or act on the account, many of them logging the
 * click beforehand. Awake has to run before the sidebar is used, as it finds the dimmer image.
 */
#include "shell/game_controller.h"

#include "core/account_session.h"
#include "core/app_config.h"
#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/services/social_client.h"
#include "platform/ui/ui_tweens.h"
#include "shell/link_opener.h"
#include "shell/login_controller.h"
#include "shell/upload_status_display.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

GameController::GameController(TaskBarParts parts, ShareContent share)
    : _titleDisplay(parts.titleDisplay),
      _backButton(parts.backButton),
      _helpButton(parts.helpButton),
      _loggedHeader(parts.loggedHeader),
      _unloggedHeader(parts.unloggedHeader),
      _nameDisplay(parts.nameDisplay),
      _portraitDisplay(parts.portraitDisplay),
      _sidebarTransform(parts.sidebar),
      _dimmerCatcher(parts.dimmerCatcher),
      _share(std::move(share)) {}

void GameController::Awake() {
  _background = &platform::Require<Image>(*this, "the dimmer Image");
  _loginController = &platform::Require<LoginController>(*this, "a LoginController");
}

void GameController::SetOnReturnAction(Action action) {
  // Read before the move below, after which `action` can no longer be relied on. The return and
  // help buttons trade places: an empty action shows help.
  bool hasAction = static_cast<bool>(action);
  _backButton->GetObject().SetActive(hasAction);
  _helpButton->GetObject().SetActive(!hasAction);
  _onReturnAction = std::move(action);
}

// Exactly one of the two headers is active after this call.
void GameController::SetIsLogged(bool logged) {
  _loggedHeader->SetActive(logged);
  _unloggedHeader->SetActive(!logged);
  _isLogged = logged;
}

void GameController::SetName(const std::string& name) { _nameDisplay->SetText("Olá, " + name); }

void GameController::Return() {
  if (_onReturnAction) _onReturnAction();
}

// An open sidebar takes the key first, so one press closes it and the next one returns. With
// neither a sidebar nor a return action the result is false and the key is left to others.
bool GameController::OnBack() {
  if (_sidebarOpened) {
    CloseSidebar();
    return true;
  }
  if (!_onReturnAction) return false;
  Return();
  return true;
}

void GameController::ShowHelp() { GetEngine().LoadScreen("Help"); }

void GameController::ToggleSidebar() {
  if (_sidebarOpened)
    CloseSidebar();
  else
    OpenSidebar();
}

void GameController::CloseSidebarFromDimmer() {
  if (_sidebarOpened) CloseSidebar();
}

void GameController::OpenSidebar() {
  // The dimmer catches taps from the start of the slide, so none reach the screen beneath while
  // the menu is moving.
  SetDimmerCatchesTaps(true);
  FadeTo(*_background, kDimmedAlpha, kSidebarMove);
  // The flag changes when the slide ends. Until then the sidebar counts as closed, and a tap on
  // the dimmer does nothing.
  MoveAnchoredX(*_sidebarTransform, kSidebarOpenX, kSidebarMove).OnComplete(Weak(), [this] { _sidebarOpened = true; });
}

void GameController::CloseSidebar() {
  // Taps are let through again once the dimmer has faded out, not when closing begins.
  FadeTo(*_background, 0, kSidebarMove).OnComplete(Weak(), [this] { SetDimmerCatchesTaps(false); });
  MoveAnchoredX(*_sidebarTransform, kSidebarClosedX, kSidebarMove).OnComplete(Weak(), [this] { _sidebarOpened = false; });
}

// The image and the separate catcher object must switch together, or one would go on taking taps
// after the other had stopped.
void GameController::SetDimmerCatchesTaps(bool catches) {
  _background->SetCatchesTaps(catches);
  _dimmerCatcher->SetActive(catches);
}

// Category and action are fixed, so the label alone tells entries apart in the statistics;
// rewording one starts a separate count.
void GameController::LogMenuClick(const std::string& label) {
  GameManager::Instance().LogEventGA("Menu", "Clique", label);
}

// `key` names an AppConfig entry, looked up at each click rather than kept.
void GameController::OpenConfiguredUrl(const char* key) {
  OpenLink(AppConfig::Get(key));
}

void GameController::Login() {
  LogMenuClick("Faça Login");
  GetEngine().LoadScreen("Authenticate");
}

void GameController::CreateAccount() {
  LogMenuClick("Cadastre-se");
  GetEngine().LoadScreen("SignUp");
}

void GameController::UpdateAccount() { GetEngine().LoadScreen("User"); }

void GameController::ExitAccount() {
  // Games queued for this account stay its own, sent at its next sign-in.
  AccountSession::SignOut();
  // Both refreshes come after SignOut so that they run with the account already signed out.
  if (_loginController) _loginController->UpdateInfo();
  if (auto* status = GetObject().GetComponent<UploadStatusDisplay>()) status->Refresh();
}

void GameController::ShowProfile() {
  LogMenuClick("Ver meu Perfil");
  GetEngine().LoadScreen("Profile");
}

void GameController::ShowAbout() {
  LogMenuClick("Sobre o Tallykeep");
  GetEngine().LoadScreen("About");
}

void GameController::ShowHistory() { GetEngine().LoadScreen("History"); }

void GameController::ShowStatistics() { GetEngine().LoadScreen("Statistics"); }

void GameController::ShowPreferences() { GetEngine().LoadScreen("Preferences"); }

void GameController::SendKeptGames() {
  // The display is optional: without an UploadStatusDisplay on this object the call does nothing.
  if (auto* status = GetObject().GetComponent<UploadStatusDisplay>()) status->SendKeptGames();
}

void GameController::PlayZelvarin() {
  LogMenuClick("Jogue com Zelvarin");
  OpenConfiguredUrl("ZelvarinUrl");
}

void GameController::ShareApp() {
  LogMenuClick("Compartilhar App");
  // A false result from ShareLink is answered with the same message as a link that cannot be
  // opened, so the tap does not pass in silence.
  if (!GameManager::Instance().Social().ShareLink(_share.link, _share.title, _share.description, _share.photoUrl))
    SayLinkCannotOpen();
}

void GameController::PlayFernhollow() {
  LogMenuClick("App Fernhollow");
  OpenConfiguredUrl("AppFernhollowUrl");
}

void GameController::PlayQuillmere() {
  LogMenuClick("App Quillmere");
  OpenConfiguredUrl("AppQuillmereUrl");
}

void GameController::PlayStillbrook() {
  LogMenuClick("App Stillbrook");
  OpenConfiguredUrl("AppStillbrookUrl");
}

}  // namespace Vessora::Tallykeep::V2
