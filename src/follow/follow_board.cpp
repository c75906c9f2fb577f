/*
 * Keeps the read-only board in step with the live follower. Each frame it first takes in what the
 * stream has brought, then compares the follower's revision with the one last shown and redraws
 * the board when they differ. The clock is handled apart, since it moves on between events. Parts
 * a screen lacks are null or empty and are passed over.
 */
#include "follow/follow_board.h"

#include "core/game_manager.h"
#include "follow/live_follower.h"
#include "model/match_correction.h"
#include "platform/scene/object.h"
#include "scoring/gambling_controller.h"
#include "scoring/match_controller.h"
#include "scoring/player_controller.h"
#include "scoring/victory_controller.h"

namespace Vessora::Tallykeep::V2 {

void FollowBoard::Start() { Refresh(); }

void FollowBoard::Update(float) {
  LiveFollower* live = LiveFollower::Current();
  if (!live) return;
  live->Pump();
  // shown_ starts at the largest 64-bit value, so the first comparison differs from a revision of
  // 0.
  if (live->Revision() != shown_) Refresh();
  if (parts_.clock) {
    std::string text = ClockText(live->ClockSeconds());
    if (parts_.clock->Text() != text) parts_.clock->SetText(std::move(text));
  }
}

void FollowBoard::OpenSheet() {
  const LiveFollower* live = LiveFollower::Current();
  if (!live || !parts_.sheet || !live->View().Started()) return;
  parts_.sheet->Show(live->View().Record(), {.victoryByLowest = live->VictoryByLowest(),
                                             .readOnly = true,
                                             .confirmed = live->View().Confirmed()});
}

void FollowBoard::Refresh() {
  const LiveFollower* live = LiveFollower::Current();
  if (!live) return;
  shown_ = live->Revision();
  if (parts_.reconnecting) parts_.reconnecting->SetActive(live->Reconnecting());
  const LiveTableView& view = live->View();
  if (!view.Started()) return;
  const Gambling& record = *view.Record();
  const bool onAir = live->State() == FollowState::Playing;
  if (parts_.title)
    parts_.title->SetText(MatchTitle(record, GameManager::Instance().CurrentDisplayName()) + (onAir ? " · ao vivo" : ""));
  // A screen without a board passes no point labels, so groups is 0 and the loops below do
  // nothing.
  const std::size_t groups = std::min(parts_.points.size(), record.players.size());
  if (parts_.names)
    for (std::size_t group = 0; group < groups; ++group) parts_.names->InitPlayerManager(static_cast<int>(group));
  if (parts_.victories) {
    // Counted as the owner's play screen counts them: the confirmed matches only.
    const Gambling confirmed = ConfirmedPart(record, view.Confirmed());
    const VictoryCounts counts = live->VictoryByLowest() ? confirmed.FindLowest() : confirmed.FindHighest();
    for (const auto& entry : counts)
      if (static_cast<std::size_t>(entry.first) < groups)
        parts_.victories->SetVictories(record.Type(), entry, record.NumberOfMatches());
  }
  const auto& scores = record.matches.empty() ? ScoreList{} : record.matches.back()->scores;
  // Stops at the shorter of the two: with 4 groups and 2 scores, the last two labels keep their
  // text.
  for (std::size_t group = 0; group < groups && group < scores.size(); ++group)
    parts_.points[group]->SetText(std::to_string(scores[group]->points));
  if (parts_.sheet && parts_.sheet->IsOpen()) parts_.sheet->Refresh();
}

}  // namespace Vessora::Tallykeep::V2
