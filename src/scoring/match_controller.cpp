/*
 * Keeps one match's clock and ties its point counters to the list of undoable changes. Set the
 * point limits and the initial value before StartMatch or RestoreMatch, because these hand them on
 * to the counters. StartMatch creates the scores, while RestoreMatch takes those already in the
 * match. From then on Update moves the clock until it is paused.
 */
#include "scoring/match_controller.h"

#include <cmath>
#include <cstdio>

#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {
namespace {

struct Elapsed {
  int hours, minutes, seconds;
};

// Cuts off fractions and treats negative time as 0. 3725.9 becomes 1, 2 and 5; hours wrap after a
// day, so 90000 seconds give 1 hour. ClockText leaves the hours out and shows that first time as
// "02:05".
Elapsed Split(double seconds) {
  long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
  return {static_cast<int>(whole / 3600 % 24), static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60)};
}

}  // namespace

std::string MatchTimeText(double seconds) {
  Elapsed e = Split(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", e.hours, e.minutes, e.seconds);
  return text;
}

std::string ClockText(double seconds) {
  Elapsed e = Split(seconds);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", e.minutes, e.seconds);
  return text;
}

double ParseMatchTime(const std::optional<std::string>& text) {
  int h = 0, m = 0, sec = 0;
  char end = 0;
  // The trailing %c detects leftover text: "01:02:05" converts three values and gives 3725, while
  // "01:02:05x" converts four and gives 0.
  if (!text || std::sscanf(text->c_str(), "%d:%d:%d%c", &h, &m, &sec, &end) != 3 || h < 0 || m < 0 || sec < 0) return 0;
  return h * 3600.0 + m * 60.0 + sec;
}

int MatchController::GetCurrentTime() { return static_cast<int>(platform::Clock::NowUtc().UnixSeconds()); }

void MatchController::Awake() {
  _scoreController = platform::RequireInChildren<ScoreController>(*this, "point counters (ScoreController)");
  _playerController = &platform::Require<PlayerController>(*this, "a PlayerController");
}

// Expects a match without scores, since InitScoreManager appends them and group i must land at
// index i. The elapsed time is left as it is; ResetTime sets it to 0.
void MatchController::StartMatch(std::shared_ptr<Match> match, int numberOfPlayers) {
  _currentMatch = std::move(match);
  _changes.Clear();
  _paused = false;
  for (int i = 0; i < static_cast<int>(_scoreController.size()); ++i) {
    ScoreController& counter = *_scoreController[i];
    counter.GetObject().SetActive(i < numberOfPlayers);
    if (i >= numberOfPlayers) continue;
    InitScoreManager(i, counter);
    _playerController->InitPlayerManager(i);
  }
}

void MatchController::RestoreMatch(std::shared_ptr<Match> match, int numberOfPlayers, double elapsed) {
  _currentMatch = std::move(match);
  // RestoreChanges must come after this call, or the restored list would be cleared here.
  _changes.Clear();
  _paused = false;
  SetElapsed(elapsed);
  for (int i = 0; i < static_cast<int>(_scoreController.size()); ++i) {
    ScoreController& counter = *_scoreController[i];
    const bool used = i < numberOfPlayers && i < static_cast<int>(_currentMatch->Scores().size());
    counter.GetObject().SetActive(used);
    if (!used) continue;
    WireCounter(i, counter);
    counter.StartScore(_currentMatch->Scores()[i]);
  }
}

// The limits are copied into the counter, so changing them on this controller later does not reach
// counters already wired.
void MatchController::WireCounter(int playerIndex, ScoreController& counter) {
  counter.SetMinimumPoints(_minimumPoints);
  counter.SetMaximumPoints(_maximumPoints);
  counter.SetOnChange([this, playerIndex](int before, int after) { _changes.Record(playerIndex, before, after); });
}

void MatchController::InitScoreManager(int playerIndex, ScoreController& counter) {
  WireCounter(playerIndex, counter);
  // The same Score object goes to the counter and into the match, so both work on one set of
  // points.
  auto score = std::make_shared<Score>(Score{playerIndex, _initialValue});
  counter.StartScore(score);
  _currentMatch->Scores().push_back(std::move(score));
}

// Takes the newest change off the list and puts its earlier value back: undoing a step from 3 to 6
// sets 3.
bool MatchController::UndoLastChange() {
  auto last = _changes.Undo();
  if (!last) return false;
  RestorePoints(last->group, last->before);
  return true;
}

void MatchController::RestorePoints(int group, int points) {
  if (group < 0 || group >= static_cast<int>(_scoreController.size())) return;
  ScoreController& counter = *_scoreController[group];
  if (counter.CurrentScore()) counter.SetPoints(points);
}

void MatchController::SetElapsed(double seconds) {
  _currentTime = seconds;
  if (_currentMatch) _currentMatch->SetTime(MatchTimeText(_currentTime));
  _timeDisplay->SetText(ClockText(_currentTime));
}

void MatchController::Update(float dt) {
  if (!_paused) UpdateTime(dt);
}

// Needs a current match, which is why the clock starts out paused. At 12.3 seconds the next frame
// is requested in 0.7, when the shown text changes.
void MatchController::UpdateTime(float dt) {
  _currentTime += dt;
  _currentMatch->SetTime(MatchTimeText(_currentTime));
  _timeDisplay->SetText(ClockText(_currentTime));
  // A window that sleeps while nothing moves wakes for the clock's next second.
  GetEngine().RequestFrameIn(1.0 - std::fmod(_currentTime, 1.0));
}

// Leaving stores the wall-clock second, and returning adds the difference: away from 1000 to 1090
// adds 90, plus the engine's last frame step. A clock paused by hand stores and adds nothing.
void MatchController::OnApplicationPause(bool paused) {
  if (_paused) return;
  if (paused) {
    platform::Settings::SetInt(kCurrentTimeKey, GetCurrentTime());
    return;
  }
  // Without a stored time there is nothing to count.
  if (!platform::Settings::HasKey(kCurrentTimeKey)) return;
  int since = platform::Settings::GetInt(kCurrentTimeKey);
  _currentTime = _currentTime + (GetEngine().DeltaTime() + static_cast<double>(GetCurrentTime() - since));
  // Removed once counted, so a further resume without a new stored time adds nothing.
  platform::Settings::DeleteKey(kCurrentTimeKey);
}

}  // namespace Vessora::Tallykeep::V2
