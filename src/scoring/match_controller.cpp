#include "scoring/match_controller.h"

#include <cstdio>

#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {
namespace {

struct Elapsed {
  int hours, minutes, seconds;
};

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

int MatchController::GetCurrentTime() { return static_cast<int>(platform::Clock::NowUtc().UnixSeconds()); }

void MatchController::Awake() {
  _scoreController = GetObject().GetComponentsInChildren<ScoreController>();
  _playerController = GetObject().GetComponent<PlayerController>();
}

void MatchController::StartMatch(std::shared_ptr<Match> match, int numberOfPlayers) {
  currentMatch_ = std::move(match);
  _paused = false;
  for (int i = 0; i < static_cast<int>(_scoreController.size()); ++i) {
    ScoreController& counter = *_scoreController[i];
    counter.GetObject().SetActive(i < numberOfPlayers);
    if (i >= numberOfPlayers) continue;
    InitScoreManager(i, counter);
    _playerController->InitPlayerManager(i);
  }
}

void MatchController::InitScoreManager(int playerIndex, ScoreController& counter) {
  counter.SetMinimumPoints(minimumPoints_);
  counter.SetMaximumPoints(maximumPoints_);
  auto score = std::make_shared<Score>(Score{playerIndex, initialValue_});
  counter.StartScore(score);
  currentMatch_->Scores().push_back(std::move(score));
}

void MatchController::Update(float dt) {
  if (!_paused) UpdateTime(dt);
}

void MatchController::UpdateTime(float dt) {
  _currentTime += dt;
  currentMatch_->SetTime(MatchTimeText(_currentTime));
  _timeDisplay->SetText(ClockText(_currentTime));
}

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
  platform::Settings::DeleteKey(kCurrentTimeKey);
}

}  // namespace Vessora::Tallykeep::V2
