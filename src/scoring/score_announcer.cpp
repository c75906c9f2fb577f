/*
 * Watches the open match by comparing its points with a remembered copy on each Update, and speaks
 * a changed score once the points have been still for kQuietSeconds. Start reads the preference
 * and the record, and without either of them Update does nothing.
 */
#include "scoring/score_announcer.h"

#include <string>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {
namespace {

std::string GroupName(const Gambling& gambling, int group) {
  PlayersMap players = gambling.Players();
  auto found = players.find(group);
  // Groups count from 0, so group 0 without names is spoken as "Jogador 1".
  if (found == players.end() || found->second.empty()) return "Jogador " + std::to_string(group + 1);
  std::string name = found->second.front();
  for (size_t i = 1; i < found->second.size(); ++i) name += " e " + found->second[i];
  return name;
}

}  // namespace

void ScoreAnnouncer::Start() {
  on_ = Preferences::IsOn(Preference::SpokenScores);
  gambling_ = GameManager::Instance().CurrentGambling();
}

void ScoreAnnouncer::Update(float dt) {
  if (!on_ || paused_ || !gambling_ || gambling_->Matches().empty()) return;
  if (match_ != gambling_->Matches().back()) {
    match_ = gambling_->Matches().back();
    // Emptying the copy makes the block below take the new match's points as the baseline, so its
    // starting points aren't spoken as changes.
    seen_.clear();
    pending_ = -1;
  }
  const auto& scores = match_->Scores();
  if (seen_.size() != scores.size()) {
    seen_.clear();
    for (const auto& score : scores) seen_.push_back(score->Points());
  }
  for (size_t i = 0; i < scores.size(); ++i)
    if (scores[i]->Points() != seen_[i]) {
      seen_[i] = scores[i]->Points();
      pending_ = static_cast<int>(i);
      // Each change restarts the wait and replaces the pending one: changes at 0 s and 0.6 s lead
      // to one phrase at about 1.6 s, for the score changed last.
      quiet_ = 0;
    }
  if (pending_ < 0) return;
  quiet_ += dt;
  platform::Device& device = GetEngine().GetDevice();
  if (quiet_ < kQuietSeconds || device.IsSpeaking()) {
    // Requests the frame on which to check again: after the rest of the quiet time, or 0.1 s later
    // while the device is still speaking.
    GetEngine().RequestFrameIn(quiet_ < kQuietSeconds ? kQuietSeconds - quiet_ : 0.1);
    return;
  }
  const Score& score = *scores[pending_];
  const int points = score.Points();
  device.Speak(GroupName(*gambling_, score.Player()) + ", " + std::to_string(points) +
               (points == 1 || points == -1 ? " ponto" : " pontos"));
  pending_ = -1;
}

void ScoreAnnouncer::OnApplicationPause(bool paused) {
  paused_ = paused;
  pending_ = -1;
}

}  // namespace Vessora::Tallykeep::V2
