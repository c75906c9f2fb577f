#pragma once
// The rules button of the set-up screens that follow the choice of a game. It sits on the
// screen's content: showing the rules fades the content out and then the panel in, and turns
// the task bar's return button into the way back; hiding runs the fades the other way and
// gives the task bar back the screen's own title and return action.
#include <string>

#include "core/task_bar.h"
#include "platform/scene/component.h"
#include "platform/ui/panel_group.h"
#include "shell/rules_display.h"

namespace Vessora::Tallykeep::V2 {

class RulesController : public platform::Component {
 public:
  explicit RulesController(RulesDisplay* rulesDisplay) : _rulesDisplay(rulesDisplay) {}

  void ShowRules();
  void HideRules();

  void Awake() override;
  const char* TypeName() const override { return "RulesController"; }

 private:
  RulesDisplay* _rulesDisplay;
  platform::PanelGroup* _canvasGroup = nullptr;
  TaskBar* _taskBar = nullptr;
  std::string _screenTitle;
  Action _screenReturn;
};

}  // namespace Vessora::Tallykeep::V2
