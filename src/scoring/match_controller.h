#pragma once
// The match clock and the counters of one play screen. StartMatch wires one counter and one
// name plate per group and starts the clock, which writes "hh:mm:ss" into the match every
// frame and shows "mm:ss". Time spent in the background with the clock running is counted
// through the stored setting "CurrentTime".
//
//   auto& match = matchObject.AddComponent<MatchController>(&clockLabel);
//   match.SetMinimumPoints(0); match.SetMaximumPoints(12); match.SetInitialValue(0);
//   match.StartMatch(gambling->Matches().back(), 2);
#include <memory>
#include <vector>

#include "model/match.h"
#include "model/point_changes.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "scoring/player_controller.h"
#include "scoring/score_controller.h"

namespace Vessora::Tallykeep::V2 {

class MatchController : public platform::Component {
 public:
  static constexpr const char* kCurrentTimeKey = "CurrentTime";

  explicit MatchController(platform::Label* timeDisplay) : _timeDisplay(timeDisplay) {}

  void StartMatch(std::shared_ptr<Match> match, int numberOfPlayers);
  // Takes up a match that already has its scores (a reopened match), its clock at `elapsed`.
  void RestoreMatch(std::shared_ptr<Match> match, int numberOfPlayers, double elapsed);
  // Reverts the newest point change of this match; false when there is none.
  bool UndoLastChange();
  const PointChanges& Changes() const { return _changes; }
  // Puts a group's points and the clock back as they were (a replayed journal).
  void RestorePoints(int group, int points);
  void RestoreChanges(PointChanges changes) { _changes = std::move(changes); }
  void SetElapsed(double seconds);
  double Elapsed() const { return _currentTime; }

  void Pause(bool value) { _paused = value; }
  void PauseTime() { _paused = true; }
  void ResumeTime() { _paused = false; }
  void TogglePauseTime() { _paused = !_paused; }
  void ResetTime() { _currentTime = 0; }
  bool IsPaused() const { return _paused; }
  // Whole seconds since 1970-01-01 00:00:00 UTC, truncated.
  static int GetCurrentTime();

  const std::shared_ptr<Match>& CurrentMatch() const { return _currentMatch; }
  int MinimumPoints() const { return _minimumPoints; }
  void SetMinimumPoints(int value) { _minimumPoints = value; }
  int MaximumPoints() const { return _maximumPoints; }
  void SetMaximumPoints(int value) { _maximumPoints = value; }
  int InitialValue() const { return _initialValue; }
  void SetInitialValue(int value) { _initialValue = value; }

  void Awake() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "MatchController"; }

 private:
  void InitScoreManager(int playerIndex, ScoreController& counter);
  void WireCounter(int playerIndex, ScoreController& counter);
  void UpdateTime(float dt);

  platform::Label* _timeDisplay;
  std::vector<ScoreController*> _scoreController;
  PlayerController* _playerController = nullptr;
  // Double: single precision drifts by seconds over an hour of frame steps.
  double _currentTime = 0;
  bool _paused = true;
  std::shared_ptr<Match> _currentMatch;
  int _minimumPoints = 0;
  int _maximumPoints = 0;
  int _initialValue = 0;
  PointChanges _changes;
};

// "hh:mm:ss" (hours 0 to 23) and "mm:ss" of an elapsed time, fractions cut off.
std::string MatchTimeText(double seconds);
std::string ClockText(double seconds);
// Seconds of a "hh:mm:ss" text; 0 for anything else.
double ParseMatchTime(const std::optional<std::string>& text);

}  // namespace Vessora::Tallykeep::V2
