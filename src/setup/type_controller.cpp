#include "setup/type_controller.h"

#include <string>

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "setup/sounds.h"

namespace Vessora::Tallykeep::V2 {

void TypeController::Awake() {
  _toggle = GetObject().GetComponent<platform::Toggle>();
  _values = InitValues();
}

std::vector<int> TypeController::InitValues() const {
  std::vector<int> values;
  int step = static_cast<int>(_type) + 1;
  for (int value = _type == Type::BestOf ? 3 : 1; value <= kMaximumMatches; value += step) values.push_back(value);
  return values;
}

void TypeController::Start() {
  ShowNumber();
  _gambling = GameManager::Instance().CurrentGambling();
  SetControlsLive(_toggle->IsOn());
  if (_toggle->IsOn()) WriteSelection();
}

void TypeController::SelectType(bool value) {
  SetControlsLive(value);
  if (value) WriteSelection();
}

void TypeController::SetControlsLive(bool live) {
  _canvasGroup->SetAcceptsInput(live);
  _canvasGroup->SetBlocksInput(live);
}

void TypeController::WriteSelection() {
  if (!_gambling) return;
  _gambling->SetNumberOfMatches(_values[_index]);
  _gambling->SetType(_type);
}

void TypeController::ShowNumber() { _numberOfMatchesDisplay->SetText(std::to_string(_values[_index])); }

void TypeController::AddMatch() {
  if (_index + 1 >= static_cast<int>(_values.size())) return;
  sounds::Play(sounds::kPositive);
  ++_index;
  if (_gambling) _gambling->SetNumberOfMatches(_values[_index]);
  ShowNumber();
}

void TypeController::RemoveMatch() {
  if (_index == 0) return;
  sounds::Play(sounds::kNegative);
  --_index;
  if (_gambling) _gambling->SetNumberOfMatches(_values[_index]);
  ShowNumber();
}

void TypeController::TurboFireMode() {
  GetEngine().GetDevice().Vibrate();
  _isTurbo = true;
}

void TypeController::OnButtonAddDown() {
  _addWaitTime = kHoldDelay;
  _isTurbo = false;
}

void TypeController::OnButtonRemoveDown() {
  _removeWaitTime = kHoldDelay;
  _isTurbo = false;
}

void TypeController::OnButtonAddHeld() { Held(_addWaitTime); }
void TypeController::OnButtonRemoveHeld() { Held(_removeWaitTime); }
void TypeController::OnButtonAddUp() { Released(_addWaitTime, &TypeController::AddMatch); }
void TypeController::OnButtonRemoveUp() { Released(_removeWaitTime, &TypeController::RemoveMatch); }

void TypeController::Held(float& waitTime) {
  waitTime -= GetEngine().DeltaTime();
  if (waitTime < 0 && !_isTurbo) TurboFireMode();
}

void TypeController::Released(float& waitTime, void (TypeController::*step)()) {
  waitTime = kHoldDelay;
  if (!_isTurbo) (this->*step)();
}

void TypeController::Update(float) {
  if (_addWaitTime < 0 && _removeWaitTime > 0) AddMatch();
  if (_removeWaitTime < 0 && _addWaitTime > 0) RemoveMatch();
}

}  // namespace Vessora::Tallykeep::V2
