#pragma once
// The rules panel: one page per card game, indexed by the Game value, of which only the shown
// game's page is visible. It fades in over the screen's content and out again.
//
//   RulesDisplay& rules = MakeRulesPanel(root);   // after the content, before the task bar
//   rules.Show(Game::Truco);
//   rules.Hide();
#include <vector>

#include "model/game.h"
#include "platform/scene/component.h"
#include "platform/ui/panel_group.h"

namespace Vessora::Tallykeep::V2 {

class RulesDisplay : public platform::Component {
 public:
  static constexpr float kFade = 0.1f;

  explicit RulesDisplay(std::vector<platform::Object*> rules) : _rules(std::move(rules)) {}

  void Show(Game game);
  void Hide();

  void Awake() override;
  const char* TypeName() const override { return "RulesDisplay"; }

 private:
  std::vector<platform::Object*> _rules;
  platform::PanelGroup* _canvasGroup = nullptr;
};

// Builds the hidden panel with the eleven pages as the last child of `parent`, filling the
// area under the task bar.
RulesDisplay& MakeRulesPanel(platform::Object& parent);

}  // namespace Vessora::Tallykeep::V2
