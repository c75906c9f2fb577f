/*
 * Changes the points of the current score from held or tapped buttons, fixed steps and typed text,
 * and keeps the field showing them. Connect wires the buttons and the field, and StartScore
 * supplies the score, which is shared with its other holders and edited in place. Each input
 * remembers the points it began with, so ReportChange can pass the old and new values to
 * onChange_.
 */
#include "scoring/score_controller.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "shell/sounds.h"

namespace Vessora::Tallykeep::V2 {

std::optional<int> ParsePoints(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars accepts a minus but neither a plus nor leading spaces, so both are skipped by hand.
  // The digit test refuses "+-5", which would otherwise be read as -5.
  if (begin < end && text[begin] == '+') {
    ++begin;
    if (begin == end || !std::isdigit(static_cast<unsigned char>(text[begin]))) return std::nullopt;
  }
  int value = 0;
  auto [last, error] = std::from_chars(text.data() + begin, text.data() + end, value);
  // Text left over after the number, as in "12a", an empty text and a value too large for int all
  // give no result.
  if (error != std::errc() || last != text.data() + end) return std::nullopt;
  return value;
}

void ScoreController::StartScore(std::shared_ptr<Score> score) {
  // Reads the points before the pointer is moved away on the next line.
  _pointsDisplay->SetTextWithoutNotify(std::to_string(score->points));
  _currentScore = std::move(score);
}

void ScoreController::Connect(platform::Button& plus, platform::Button& minus) {
  // The callbacks keep a pointer to this controller, so it must live as long as the buttons and
  // the field can call them.
  plus.OnPress([this] { OnButtonAddDown(); });
  plus.OnHeld([this] { OnButtonAddHeld(); });
  plus.OnRelease([this] { OnButtonAddUp(); });
  minus.OnPress([this] { OnButtonRemoveDown(); });
  minus.OnHeld([this] { OnButtonRemoveHeld(); });
  minus.OnRelease([this] { OnButtonRemoveUp(); });
  _pointsDisplay->OnValueChanged([this](const std::string& value) { OnPointsChanged(value); });
  _pointsDisplay->OnEndEdit([this](const std::string& value) { OnEndEditPoints(value); });
}

void ScoreController::SetPoints(int points) {
  _currentScore->points = points;
  ShowPoints();
}

void ScoreController::AddStep(int step) {
  if (!_currentScore) return;
  const int before = _currentScore->points;
  // Added as long long so that a large step can't overflow int before the clamp. A step past a
  // limit is cut short: with a maximum of 10, +3 from 9 gives 10 and is reported as 9 to 10.
  const long long wanted = static_cast<long long>(before) + step;
  const int after = static_cast<int>(std::clamp<long long>(wanted, _minimumPoints, _maximumPoints));
  // At the limit already, so there is no sound and no report.
  if (after == before) return;
  sounds::Play(step > 0 ? _positiveClick : _negativeClick);
  SetPoints(after);
  ReportChange(before);
}

void ScoreController::SetTypedPoints(int points) {
  if (!_currentScore) return;
  const int before = _currentScore->points;
  SetPoints(std::clamp(points, _minimumPoints, _maximumPoints));
  ReportChange(before);
}

void ScoreController::ReportChange(int before) {
  if (onChange_ && _currentScore && _currentScore->points != before) onChange_(before, _currentScore->points);
}

void ScoreController::OnButtonAddDown() {
  // Kept until release so that a whole hold is reported as one change: going from 5 to 12 calls
  // onChange_(5, 12) once.
  _gestureStart = _currentScore ? _currentScore->points : 0;
  _hold.Down(Side::Add);
}

void ScoreController::OnButtonRemoveDown() {
  _gestureStart = _currentScore ? _currentScore->points : 0;
  _hold.Down(Side::Remove);
}
void ScoreController::OnButtonAddHeld() { Held(Side::Add); }
void ScoreController::OnButtonRemoveHeld() { Held(Side::Remove); }

void ScoreController::Held(Side side) {
  if (!_hold.Held(side, GetEngine().DeltaTime())) return;
  sounds::Vibrate();
  _hold.EnterTurbo();
}

void ScoreController::OnButtonAddUp() {
  // Up tells whether the release itself adds a point. The report follows either way, because
  // Update may have added points during the hold.
  if (_hold.Up(Side::Add)) AddPoints();
  ReportChange(_gestureStart);
}

void ScoreController::OnButtonRemoveUp() {
  if (_hold.Up(Side::Remove)) RemovePoints();
  ReportChange(_gestureStart);
}

// Moves the points by one per frame while a side is repeating, without reporting; the release does
// that.
void ScoreController::Update(float) {
  if (!_currentScore) return;
  auto repeating = _hold.Repeating();
  if (repeating == Side::Add) AddPoints();
  if (repeating == Side::Remove) RemovePoints();
}

void ScoreController::AddPoints() {
  if (_currentScore->points >= _maximumPoints) return;
  sounds::Play(_positiveClick);
  ++_currentScore->points;
  ShowPoints();
}

void ScoreController::RemovePoints() {
  if (_currentScore->points <= _minimumPoints) return;
  sounds::Play(_negativeClick);
  --_currentScore->points;
  ShowPoints();
}

void ScoreController::ShowPoints() { _pointsDisplay->SetTextWithoutNotify(std::to_string(_currentScore->points)); }

// Corrects only the field while the user types; the score takes its value in OnEndEditPoints.
void ScoreController::OnPointsChanged(const std::string& value) {
  auto points = ParsePoints(value);
  if (!points) return;
  if (*points > _maximumPoints) _pointsDisplay->SetText(std::to_string(_maximumPoints));
  if (*points < _minimumPoints) _pointsDisplay->SetText(std::to_string(_minimumPoints));
}

void ScoreController::OnEndEditPoints(const std::string& value) {
  // A field left empty gets the current points back, and the score stays as it was.
  if (value.empty()) {
    ShowPoints();
    return;
  }
  auto points = ParsePoints(value);
  if (!points) return;
  const int before = _currentScore->points;
  _currentScore->points = *points;
  ShowPoints();
  ReportChange(before);
}

}  // namespace Vessora::Tallykeep::V2
