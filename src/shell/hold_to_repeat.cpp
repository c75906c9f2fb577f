/*
 * Each side counts its own wait down from kHoldTime while held; both share one turbo flag, which
 * Down clears and the caller sets through EnterTurbo.
 */
#include "shell/hold_to_repeat.h"

namespace Vessora::Tallykeep::V2 {

void HoldToRepeat::Down(Side side) {
  WaitTime(side) = kHoldTime;
  _isTurbo = false;
}

bool HoldToRepeat::Held(Side side, float dt) {
  float& wait = WaitTime(side);
  wait -= dt;
  return wait < 0 && !_isTurbo;
}

bool HoldToRepeat::Up(Side side) {
  WaitTime(side) = kHoldTime;
  return !_isTurbo;
}

std::optional<HoldToRepeat::Side> HoldToRepeat::Repeating() const {
  // A side at rest stays at kHoldTime; with both below 0, neither steps.
  if (_addWaitTime < 0 && _removeWaitTime > 0) return Side::Add;
  if (_removeWaitTime < 0 && _addWaitTime > 0) return Side::Remove;
  return std::nullopt;
}

}  // namespace Vessora::Tallykeep::V2
