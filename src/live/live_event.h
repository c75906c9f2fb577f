#pragma once
// The events of a live table: what the owner's app sends for each change of its game and what
// a follower applies, in sequence order, to show the same game.
//
//   LiveEvent points{7, LivePoints{{12, 9}}};
//   std::string body = LiveEventJson(points);   // {"seq":7,"type":"points","points":[12,9]}
//   if (std::optional<LiveEvent> event = ParseLiveEvent(body))
//     if (auto* clock = std::get_if<LiveClock>(&event->body)) ...
//
// Contract:
// - Every event is one JSON object with "seq" (the owner's, only grows) and "type".
// - ParseLiveEvent gives nullopt for text that is not such an object, or a known type whose
//   fields are missing or of the wrong type. A type it does not know (a newer owner's) gives
//   LiveUnknown, which a follower ignores.
// - A start's record holds no matches: the confirmed matches follow as LiveMatch events, so
//   that no event comes near the service's 16 KiB bound. Its decision travels beside the
//   record, as the saved game keeps it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

// First event of a table, or sent again when the state can no longer be told as a change.
struct LiveStart {
  Gambling record;  // matches empty; decision set
  int initial_value = 0;
};

// Confirmed match `index` (0-based): index == count appends, below it replaces (a correction).
struct LiveMatch {
  int index = 0;
  Match match;
};

// The confirmed matches cut to `count` (undo reopened the last).
struct LiveMatchCount {
  int count = 0;
};

// The open match's points, one per group in group order.
struct LivePoints {
  std::vector<int> points;
};

// The match clock at the owner's reading `at_ms` (ms since the Unix epoch by the owner's wall
// clock; absent from older owners' events).
struct LiveClock {
  bool running = false;
  int elapsed_ms = 0;
  std::optional<std::int64_t> at_ms;
};

// The seconds a running clock has counted on since the owner's reading, by the follower's wall
// clock `nowUnixMs`: 0 for a stopped clock, one without a reading time, a follower's clock behind
// the owner's (never below elapsed_ms) and a reading more than a day old (a clock set wrong).
double LiveClockSecondsSinceReading(const LiveClock& clock, std::int64_t nowUnixMs);

// "game": the game ended; "owner": sharing stopped; "idle": the service ended a table left
// without events (only the service sends it).
enum class LiveEndReason { Game, Owner, Idle };

// The last event of a table.
struct LiveEnd {
  LiveEndReason reason = LiveEndReason::Game;
};

// A type this app does not know (its name as sent, empty when there was none).
struct LiveUnknown {
  std::string type;
};

using LiveEventBody = std::variant<LiveStart, LiveMatch, LiveMatchCount, LivePoints, LiveClock, LiveEnd, LiveUnknown>;

struct LiveEvent {
  int seq = 0;
  LiveEventBody body;
};

// The "type" each body is sent as ("start", "match", "matches", "points", "clock", "end").
std::string_view LiveEventTypeName(const LiveEventBody& body);

// Compact JSON text, "seq" and "type" first. A LiveUnknown is written with its type alone.
std::string LiveEventJson(const LiveEvent& event);

std::optional<LiveEvent> ParseLiveEvent(std::string_view text);
std::optional<LiveEvent> ParseLiveEvent(const platform::JsonValue& json);

}  // namespace Vessora::Tallykeep::V2
