#pragma once
// The hold-to-repeat rule of a pair of plus and minus buttons: a tap steps once, on release; a
// press held longer than kHoldTime turns into repeat mode (the caller vibrates once) and then
// steps every frame, and its release steps nothing more.
//
//   plus.OnPress([this] { _hold.Down(Side::Add); });
//   plus.OnHeld([this] { if (_hold.Held(Side::Add, GetEngine().DeltaTime())) TurboFireMode(); });
//   plus.OnRelease([this] { if (_hold.Up(Side::Add)) AddMatch(); });
//   void Update(float) { if (_hold.Repeating() == Side::Add) AddMatch(); ... }
#include <optional>

namespace Vessora::Tallykeep::V2 {

class HoldToRepeat {
 public:
  enum class Side { Add, Remove };
  static constexpr float kHoldTime = 1.0f;

  void Down(Side side);
  // The press went on for `dt` more seconds; true once, when it should turn into repeat mode.
  bool Held(Side side, float dt);
  void EnterTurbo() { _isTurbo = true; }
  bool IsTurbo() const { return _isTurbo; }
  // The press ended; true when it was a tap, which steps once.
  bool Up(Side side);
  // The side that steps on this frame, if one is held in repeat mode.
  std::optional<Side> Repeating() const;

 private:
  float& WaitTime(Side side) { return side == Side::Add ? _addWaitTime : _removeWaitTime; }

  float _addWaitTime = kHoldTime;
  float _removeWaitTime = kHoldTime;
  bool _isTurbo = false;
};

}  // namespace Vessora::Tallykeep::V2
