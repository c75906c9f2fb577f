/*
 * Steps one value through a fixed list and writes it, with the way the game is decided, into the
 * current game record. _index is the position in _values, which Awake fills and Start replaces for
 * a game to a target. Button events pass through _hold, which tells a tap from a long press; both
 * end in AddMatch or RemoveMatch. Several panels can write the same record, so only the one
 * switched on has live controls.
 */
#include "setup/type_controller.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "shell/sounds.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

void TypeController::Awake() {
  _toggle = &platform::Require<platform::Toggle>(*this, "its Toggle");
  _values = InitValues();
}

std::vector<int> TypeController::InitValues() const {
  std::vector<int> values;
  // The step comes from the enum's numeric value, so reordering Type would change the lists.
  // BestOf steps by 2 from 3: 3, 5, 7 up to 99.
  int step = static_cast<int>(_type) + 1;
  for (int value = _type == Type::BestOf ? 3 : 1; value <= kMaximumMatches; value += step) values.push_back(value);
  return values;
}

void TypeController::Start() {
  GameManager& core = GameManager::Instance();
  _gambling = core.CurrentGambling();
  // The target's choices are the game's: they start at its usual target.
  if (_rule == DecisionRule::Target) {
    const GameData data = core.GetCurrentGameData().value();
    _values = data.TargetValues();
    _index = static_cast<int>(std::find(_values.begin(), _values.end(), data.TargetPoints()) - _values.begin());
  }
  ShowNumber();
  SetControlsLive(_toggle->IsOn());
  // Panels that start switched off must not write, or they would overwrite the selected one's
  // choice.
  if (_toggle->IsOn()) WriteSelection();
}

void TypeController::SelectType(bool value) {
  SetControlsLive(value);
  // Switching off writes nothing; the panel switched on replaces type, decision and value.
  if (value) WriteSelection();
}

void TypeController::SetControlsLive(bool live) {
  _canvasGroup->SetAcceptsInput(live);
  _canvasGroup->SetBlocksInput(live);
}

void TypeController::WriteSelection() {
  if (!_gambling) return;
  _gambling->SetType(_type);
  // Clears any target left by another panel; WriteValue then fills in the current one, so it has
  // to come after.
  _gambling->decision = {_rule, 0};
  WriteValue();
}

// A game to a target has no number of matches until it ends.
void TypeController::WriteValue() {
  if (!_gambling) return;
  if (_rule == DecisionRule::Target) {
    _gambling->decision.target = _values[_index];
    _gambling->SetNumberOfMatches(0);
  } else {
    _gambling->SetNumberOfMatches(_values[_index]);
  }
}

void TypeController::ShowNumber() { _numberOfMatchesDisplay->SetText(std::to_string(_values[_index])); }

void TypeController::AddMatch() {
  // At the end of the list nothing happens, not even the sound, which also keeps a held button
  // quiet there.
  if (_index + 1 >= static_cast<int>(_values.size())) return;
  sounds::Play(sounds::kPositive);
  ++_index;
  WriteValue();
  ShowNumber();
}

void TypeController::RemoveMatch() {
  if (_index == 0) return;
  sounds::Play(sounds::kNegative);
  --_index;
  WriteValue();
  ShowNumber();
}

void TypeController::TurboFireMode() {
  sounds::Vibrate();
  _hold.EnterTurbo();
}

void TypeController::OnButtonAddDown() { _hold.Down(Side::Add); }
void TypeController::OnButtonRemoveDown() { _hold.Down(Side::Remove); }

void TypeController::OnButtonAddHeld() {
  if (_hold.Held(Side::Add, GetEngine().DeltaTime())) TurboFireMode();
}

void TypeController::OnButtonRemoveHeld() {
  if (_hold.Held(Side::Remove, GetEngine().DeltaTime())) TurboFireMode();
}

void TypeController::OnButtonAddUp() {
  // Up is true only for a tap; a press that has been repeating adds no step on release.
  if (_hold.Up(Side::Add)) AddMatch();
}

void TypeController::OnButtonRemoveUp() {
  if (_hold.Up(Side::Remove)) RemoveMatch();
}

void TypeController::Update(float) {
  // Runs once a frame, so a repeating button moves one value per frame until it is released or the
  // list ends.
  auto repeating = _hold.Repeating();
  if (repeating == Side::Add) AddMatch();
  if (repeating == Side::Remove) RemoveMatch();
}

}  // namespace Vessora::Tallykeep::V2
