/*
 * Swaps a screen's content for the rules panel and back, in two fades whose completion handlers do
 * the second half of the work. ShowRules saves the task bar's title and return action, and
 * HideRules puts them back, so a hide has to follow a show.
 */
#include "setup/rules_controller.h"

#include "core/game_manager.h"
#include "core/task_bar.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/ui_tweens.h"
#include "shell/sounds.h"

namespace Vessora::Tallykeep::V2 {

void RulesController::Awake() {
  _canvasGroup = &platform::Require<platform::PanelGroup>(*this, "a PanelGroup");
  _taskBar = FindTaskBar();
}

void RulesController::ShowRules() {
  sounds::Play(sounds::kClick);
  // Input stops before the fade starts, so a second tap cannot begin another show and save
  // "Regras" as the screen's own title.
  _canvasGroup->SetAcceptsInput(false);
  platform::FadeTo(*_canvasGroup, 0, RulesDisplay::kFade).OnComplete(Weak(), [this] {
    // A screen without a task bar still shows its rules.
    if (_taskBar) {
      _screenTitle = _taskBar->Title();
      _screenReturn = _taskBar->OnReturnAction();
      _taskBar->SetTitle("Regras");
      _taskBar->SetOnReturnAction([this] { HideRules(); });
    }
    // The faded content still lies there, so it must stop blocking input meant for the panel.
    _canvasGroup->SetBlocksInput(false);
    _rulesDisplay->Show(GameManager::Instance().GetCurrentGameData().value().Game());
  });
}

void RulesController::HideRules() {
  _canvasGroup->SetBlocksInput(true);
  platform::FadeTo(*_canvasGroup, 1, RulesDisplay::kFade).OnComplete(Weak(), [this] {
    // Buttons work again only once the content is fully back.
    _canvasGroup->SetAcceptsInput(true);
    _rulesDisplay->Hide();
    if (_taskBar) {
      _taskBar->SetTitle(_screenTitle);
      _taskBar->SetOnReturnAction(_screenReturn);
    }
  });
}

}  // namespace Vessora::Tallykeep::V2
