#pragma once
// What a follower of a live table sees: the owner's events applied in order to the same game
// record the owner's play screen holds, with the open match's points and the match clock.
//
//   LiveTableView view;
//   if (auto event = ParseLiveEvent(text)) changed = view.Apply(*event);
//   const Gambling& game = *view.Record();              // confirmed matches, then the open one
//   bool over = IsOverAfter(game, view.Confirmed(), data.VictoryByLowest());
//
// Contract:
// - Each seq is applied once: an event whose seq is not above the last applied one is ignored,
//   and so is every event after an end.
// - Until the first start nothing but an end applies. A start rewrites the record in place
//   (Record() is the same object for the whole table), with no confirmed match and an open
//   match of zero points; the confirmed matches then follow as match events.
// - A match event with index == Confirmed() appends a confirmed match, a lower index replaces
//   that match (a correction); a higher index, a cut above Confirmed(), points for another
//   number of groups and unknown types are ignored (a newer owner's events).
// - The open match is the record's last match while the table is open; an end by the game
//   leaves only the confirmed matches, as the owner's trophy counts them.
#include <cstddef>
#include <memory>
#include <optional>

#include "live/live_event.h"
#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

class LiveTableView {
 public:
  LiveTableView();

  // False when the event changed nothing (ignored).
  bool Apply(const LiveEvent& event);

  bool Started() const { return started_; }
  const std::shared_ptr<Gambling>& Record() const { return record_; }
  std::size_t Confirmed() const { return confirmed_; }
  int InitialValue() const { return initialValue_; }
  const LiveClock& Clock() const { return clock_; }
  const std::optional<LiveEndReason>& End() const { return end_; }
  int LastSeq() const { return lastSeq_; }

 private:
  bool ApplyBody(const LiveEventBody& body);
  bool Start(const LiveStart& start);
  bool SetMatch(const LiveMatch& match);
  bool Cut(const LiveMatchCount& cut);
  bool SetPoints(const LivePoints& points);
  bool Finish(const LiveEnd& end);
  int Groups() const;
  std::shared_ptr<Match> OpenMatch(std::vector<int> points) const;

  std::shared_ptr<Gambling> record_;
  std::size_t confirmed_ = 0;
  int initialValue_ = 0;
  LiveClock clock_;
  std::optional<LiveEndReason> end_;
  int lastSeq_ = 0;
  bool started_ = false;
};

}  // namespace Vessora::Tallykeep::V2
