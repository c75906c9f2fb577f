#pragma once
// One game-type panel of the game-mode screen: its toggle selects the type, and its minus and
// plus buttons step the number of matches through the values allowed for the type (1..99 for
// Running, odd 3..99 for BestOf). What is selected is written into the current game record.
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

  TypeController(Type type, platform::PanelGroup* canvasGroup, platform::Label* numberOfMatchesDisplay)
      : _type(type), _canvasGroup(canvasGroup), _numberOfMatchesDisplay(numberOfMatchesDisplay) {}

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

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "TypeController"; }

 private:
  void SetControlsLive(bool live);
  void WriteSelection();
  void ShowNumber();
  using Side = HoldToRepeat::Side;

  Type _type;
  platform::Toggle* _toggle = nullptr;
  platform::PanelGroup* _canvasGroup;
  platform::Label* _numberOfMatchesDisplay;
  std::vector<int> _values;
  int _index = 0;
  HoldToRepeat _hold;  // _addWaitTime, _removeWaitTime, _isTurbo
  std::shared_ptr<Gambling> _gambling;
};

}  // namespace Vessora::Tallykeep::V2
