#pragma once
// A screen's task bar: the title, a back button or a help button in the same place, the
// sidebar with the menu entries and the two headers (signed in, signed out). The task bar's
// own image dims the screen behind the open sidebar and stops taps from reaching it.
//
//   auto* bar = Engine::Current().FindWithTag(kTaskBarTag)->GetComponent<GameController>();
//   bar->SetTitle("Truco");
//   bar->SetOnReturnAction([] { Engine::Current().LoadScreen("Main"); });   // back button shown
//
// The sidebar counts as open only when a move ends, so toggling during a move repeats the
// move under way instead of reversing it.
#include <memory>
#include <string>

#include "core/task_bar.h"
#include "platform/scene/component.h"
#include "platform/ui/input_router.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class LoginController;

// The pieces of the task bar's design that the controller drives.
struct TaskBarParts {
  platform::Label* titleDisplay = nullptr;
  platform::Button* backButton = nullptr;
  platform::Button* helpButton = nullptr;
  platform::Object* loggedHeader = nullptr;
  platform::Object* unloggedHeader = nullptr;
  platform::Label* nameDisplay = nullptr;
  platform::Image* portraitDisplay = nullptr;
  platform::Object* sidebar = nullptr;
  // Takes the taps that reach the dimmer while it catches them.
  platform::Object* dimmerCatcher = nullptr;
};

// What ShareApp hands to the social network.
struct ShareContent {
  std::string title;
  std::string description;
  std::string photoUrl;
  std::string link;
};

class GameController : public platform::Component, public TaskBar, public platform::BackHandler {
 public:
  static constexpr float kSidebarClosedX = 617;
  static constexpr float kSidebarOpenX = 0;
  static constexpr float kSidebarMove = 0.5f;
  static constexpr float kDimmedAlpha = 0.75f;

  GameController(TaskBarParts parts, ShareContent share);

  std::string Title() const override { return _titleDisplay->Text(); }
  void SetTitle(const std::string& title) override { _titleDisplay->SetText(title); }
  const Action& OnReturnAction() const override { return _onReturnAction; }
  void SetOnReturnAction(Action action) override;

  bool IsLogged() const { return _isLogged; }
  void SetIsLogged(bool logged);
  std::string Name() const { return _nameDisplay->Text(); }
  void SetName(const std::string& name);
  const std::shared_ptr<platform::Picture>& Portrait() const { return _portraitDisplay->GetPicture(); }
  void SetPortrait(std::shared_ptr<platform::Picture> picture) { _portraitDisplay->SetPicture(std::move(picture)); }
  bool SidebarOpened() const { return _sidebarOpened; }

  // Button handlers.
  void Return();
  void ShowHelp();
  void ToggleSidebar();
  void CloseSidebarFromDimmer();

  // Menu entries.
  void Login();
  void CreateAccount();
  void UpdateAccount();
  void ExitAccount();
  void ShowProfile();
  void ShowAbout();
  void ShowHistory();
  void ShowStatistics();
  void ShowPreferences();
  // The sidebar's "Enviar N partidas".
  void SendKeptGames();
  void PlayZelvarin();
  void ShareApp();
  void PlayFernhollow();
  void PlayQuillmere();
  void PlayStillbrook();

  // Escape or the phone's back key: closes the open sidebar, else runs the return action.
  bool OnBack() override;

  void Awake() override;
  const char* TypeName() const override { return "GameController"; }

 private:
  void OpenSidebar();
  void CloseSidebar();
  void SetDimmerCatchesTaps(bool catches);
  static void LogMenuClick(const std::string& label);
  static void OpenConfiguredUrl(const char* key);

  platform::Label* _titleDisplay;
  platform::Button* _backButton;
  platform::Button* _helpButton;
  platform::Object* _loggedHeader;
  platform::Object* _unloggedHeader;
  platform::Label* _nameDisplay;
  platform::Image* _portraitDisplay;
  platform::Object* _sidebarTransform;
  platform::Object* _dimmerCatcher;
  LoginController* _loginController = nullptr;
  ShareContent _share;
  Action _onReturnAction;
  platform::Image* _background = nullptr;
  bool _sidebarOpened = false;
  bool _isLogged = false;
};

}  // namespace Vessora::Tallykeep::V2
