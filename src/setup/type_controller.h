#pragma once
// One panel of the game-mode screen: its toggle selects how the game is decided, and its minus
// and plus buttons step the number of matches through the values allowed for the type (1..99
// for Running and a sum of points, odd 3..99 for BestOf) or, for a game to a target, the
// target through the game's choices. What is selected is written into the current game record.
//
// Hold to repeat: a tap steps once, on release; a press held longer than 1.0 s vibrates once
// and then steps every frame until release, and that release adds no step.
#include <memory>
#include <vector>

#include "model/gambling.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/toggle.h"
#include "shell/hold_to_repeat.h"

namespace Vessora::Tallykeep::V2 {

class TypeController : public platform::Component {
 public:
  static constexpr int kMaximumMatches = 99;

  TypeController(Type type, platform::PanelGroup* canvasGroup, platform::Label* numberOfMatchesDisplay,
                 DecisionRule rule = DecisionRule::Victories)
      : _type(type), _rule(rule), _canvasGroup(canvasGroup), _numberOfMatchesDisplay(numberOfMatchesDisplay) {}

  void SelectType(bool value);
  void OnButtonAddDown();
  void OnButtonAddUp();
  void OnButtonAddHeld();
  void OnButtonRemoveDown();
  void OnButtonRemoveUp();
  void OnButtonRemoveHeld();
  void AddMatch();
  void RemoveMatch();
  std::vector<int> InitValues() const;
  void TurboFireMode();

  int NumberOfMatches() const { return _values[_index]; }
  DecisionRule Rule() const { return _rule; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "TypeController"; }

 private:
  void SetControlsLive(bool live);
  void WriteSelection();
  void ShowNumber();
  void WriteValue();
  using Side = HoldToRepeat::Side;

  Type _type;
  DecisionRule _rule;
  platform::Toggle* _toggle = nullptr;
  platform::PanelGroup* _canvasGroup;
  platform::Label* _numberOfMatchesDisplay;
  std::vector<int> _values;
  int _index = 0;
  HoldToRepeat _hold;  // _addWaitTime, _removeWaitTime, _isTurbo
  std::shared_ptr<Gambling> _gambling;
};

}  // namespace Vessora::Tallykeep::V2
