#pragma once
// What followers of a live table have been told, and the events that bring them to the owner's
// present state.
//
//   LiveState now = LiveStateOf(gambling, initialValue, confirmed, openMatch, running, elapsed);
//   for (LiveEventBody& body : ChangesSince(told, now)) queue.Push(body);   // `told` becomes `now`
//
// Contract:
// - Another game (record, decision or initial value) starts over: a start, then every
//   confirmed match. Fewer confirmed matches cut the list ("matches"); a confirmed match that
//   differs is sent again at its index (a correction) and a new one is appended.
// - The open match's points go when they differ from the last told (none without an open
//   match). The clock goes when it starts or stops, when it went back (a new match) and when
//   it stands at another time than the last told.
#include <string>
#include <vector>

#include "live/live_event.h"
#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

struct LiveState {
  // The start event's text without its seq; empty before anything was told.
  std::string start;
  std::vector<Match> matches;  // confirmed
  std::vector<int> points;     // the open match's, empty without one
  bool running = false;
  int elapsedMs = 0;
};

// `confirmed` first matches of the record are confirmed; `open` is the open match or null.
LiveState LiveStateOf(const Gambling& gambling, int initialValue, std::size_t confirmed, const Match* open, bool running,
                      double elapsedSeconds);

// The events from `told` to `now`, in the order they must be applied; `told` becomes `now`.
std::vector<LiveEventBody> ChangesSince(LiveState& told, const LiveState& now);

// For the queue's file: the state as JSON and back (nullopt when it is not one).
nlohmann::ordered_json LiveStateJson(const LiveState& state);
std::optional<LiveState> ReadLiveState(const platform::JsonValue& json);

}  // namespace Vessora::Tallykeep::V2
