#pragma once
// One group's point counter: plus and minus buttons that step once per tap (on release) and,
// after a press held longer than a second, vibrate once and step every frame; and a text
// field for typing the points, whose bounds apply while typing.
//
//   auto& counter = column.AddComponent<ScoreController>(&pointsField, "sounds/click.wav", "sounds/click.wav");
//   plus.OnPress([&] { counter.OnButtonAddDown(); });   // likewise OnHeld / OnRelease
//   counter.StartScore(score);                           // edits this very Score
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/score.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "shell/hold_to_repeat.h"

namespace Vessora::Tallykeep::V2 {

class ScoreController : public platform::Component {
 public:
  ScoreController(platform::TextField* pointsDisplay, std::string positiveClick, std::string negativeClick)
      : _pointsDisplay(pointsDisplay), _positiveClick(std::move(positiveClick)), _negativeClick(std::move(negativeClick)) {}

  void StartScore(std::shared_ptr<Score> score);
  // Sets and shows the points without a sound or a change report (undo, restore).
  void SetPoints(int points);
  // One gesture of a quick-point button: `step` points more (or fewer), kept in the bounds.
  void AddStep(int step);
  // A value typed on the number pad, kept in the bounds.
  void SetTypedPoints(int points);
  // Called once per gesture that changed the points: a tap, a held burst, a typed value.
  void SetOnChange(std::function<void(int before, int after)> action) { onChange_ = std::move(action); }
  const std::shared_ptr<Score>& CurrentScore() const { return _currentScore; }
  int MinimumPoints() const { return _minimumPoints; }
  void SetMinimumPoints(int value) { _minimumPoints = value; }
  int MaximumPoints() const { return _maximumPoints; }
  void SetMaximumPoints(int value) { _maximumPoints = value; }

  void OnButtonAddDown();
  void OnButtonAddHeld();
  void OnButtonAddUp();
  void OnButtonRemoveDown();
  void OnButtonRemoveHeld();
  void OnButtonRemoveUp();
  // Wires the six button reports to a plus and a minus button.
  void Connect(platform::Button& plus, platform::Button& minus);

  void OnPointsChanged(const std::string& value);
  void OnEndEditPoints(const std::string& value);

  void Update(float dt) override;
  const char* TypeName() const override { return "ScoreController"; }

 private:
  void AddPoints();
  void RemovePoints();
  using Side = HoldToRepeat::Side;
  void Held(Side side);
  void ShowPoints();
  void ReportChange(int before);

  platform::TextField* _pointsDisplay;
  std::string _positiveClick;
  std::string _negativeClick;
  HoldToRepeat _hold;  // _addWaitTime, _removeWaitTime, _isTurbo
  std::shared_ptr<Score> _currentScore;
  int _minimumPoints = 0;
  int _maximumPoints = 0;
  int _gestureStart = 0;
  std::function<void(int, int)> onChange_;
};

// The text as a 32-bit integer: optional blanks, an optional sign, decimal digits; nullopt for
// anything else, a number beyond 32 bits included.
std::optional<int> ParsePoints(const std::string& text);

}  // namespace Vessora::Tallykeep::V2
