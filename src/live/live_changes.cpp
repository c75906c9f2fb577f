/*
 * Works out which events bring followers from the state last told to the present one, and converts
 * that state to JSON and back. LiveStateOf takes a snapshot of the game; ChangesSince compares it
 * with the told one, returns the events and moves the told one forward. The caller must therefore
 * queue every returned event in order, because the told state already counts them as delivered.
 */
#include "live/live_changes.h"

#include <cstdlib>

#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {
namespace {

// The clock's time is compared in whole seconds, as the screen shows it.
constexpr int kClockStepMs = 1000;

// Goes through LiveEventJson, which leaves the matches out, so a newly confirmed match does not
// look like another game. The seq of 1 is only a filler and is erased, so that equal games give
// equal texts.
std::string StartText(const Gambling& gambling, int initialValue) {
  nlohmann::ordered_json start = nlohmann::ordered_json::parse(LiveEventJson({1, LiveStart{gambling, initialValue}}));
  start.erase("seq");
  return platform::DumpCompact(start);
}

// The start told by `text`; a text that holds none (a damaged file) starts nothing.
LiveStart StartOf(const std::string& text) {
  // With exceptions turned off, a text that cannot be parsed gives a discarded value, which is not
  // an object.
  nlohmann::ordered_json withSeq = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!withSeq.is_object()) return {};
  // ParseLiveEvent refuses an event without a seq of at least 1, so the one StartText erased is
  // put back.
  withSeq["seq"] = 1;
  std::optional<LiveEvent> event = ParseLiveEvent(platform::DumpCompact(withSeq));
  return event && std::holds_alternative<LiveStart>(event->body) ? std::get<LiveStart>(event->body) : LiveStart{};
}

// Compares the written form, so only differences that reach the JSON count.
bool SameMatch(const Match& a, const Match& b) { return platform::ToJsonText(a) == platform::ToJsonText(b); }

// A running clock that merely moves on is no change, since followers count on by themselves. A
// stopped one must differ by a whole second: told 5000, 5900 sends nothing and 6000 does.
bool ClockChanged(const LiveState& told, const LiveState& now) {
  if (told.running != now.running || now.elapsedMs < told.elapsedMs) return true;
  return !now.running && std::abs(now.elapsedMs - told.elapsedMs) >= kClockStepMs;
}

}  // namespace

LiveState LiveStateOf(const Gambling& gambling, int initialValue, std::size_t confirmed, const Match* open, bool running,
                      double elapsedSeconds) {
  LiveState state;
  state.start = StartText(gambling, initialValue);
  const MatchList& matches = gambling.Matches();
  for (std::size_t i = 0; i < confirmed && i < matches.size(); ++i) state.matches.push_back(*matches[i]);
  if (open)
    for (const auto& score : open->Scores()) state.points.push_back(score->Points());
  state.running = running;
  // Cuts to whole milliseconds: 12.3456 s becomes 12345.
  state.elapsedMs = static_cast<int>(elapsedSeconds * 1000);
  return state;
}

std::vector<LiveEventBody> ChangesSince(LiveState& told, const LiveState& now) {
  std::vector<LiveEventBody> changes;
  if (told.start != now.start) {
    changes.emplace_back(StartOf(now.start));
    // Emptying all but the start makes the comparisons below resend the confirmed matches and any
    // open points.
    told = LiveState{now.start};
  }
  // The cut goes before the matches: from three told to two now, followers first drop the third,
  // then get corrections to the remaining two.
  if (now.matches.size() < told.matches.size()) changes.emplace_back(LiveMatchCount{static_cast<int>(now.matches.size())});
  for (std::size_t i = 0; i < now.matches.size(); ++i)
    if (i >= told.matches.size() || !SameMatch(told.matches[i], now.matches[i]))
      changes.emplace_back(LiveMatch{static_cast<int>(i), now.matches[i]});
  told.matches = now.matches;
  if (!now.points.empty() && now.points != told.points) {
    changes.emplace_back(LivePoints{now.points});
    told.points = now.points;
  }
  // The told time moves only when an event goes out, so small steps of a stopped clock add up:
  // 400, 800, then 1200 ms past it is sent.
  if (ClockChanged(told, now)) {
    changes.emplace_back(LiveClock{now.running, now.elapsedMs, std::nullopt});
    told.running = now.running;
    told.elapsedMs = now.elapsedMs;
  }
  return changes;
}

nlohmann::ordered_json LiveStateJson(const LiveState& state) {
  auto matches = nlohmann::ordered_json::array();
  for (const Match& match : state.matches) matches.push_back(platform::RecordToJson(match));
  return {{"start", state.start}, {"matches", matches}, {"points", state.points}, {"running", state.running},
          {"elapsed_ms", state.elapsedMs}};
}

// One missing or ill-typed field, match or point refuses the whole state.
std::optional<LiveState> ReadLiveState(const platform::JsonValue& json) {
  LiveState state;
  std::optional<std::string> start = json.GetString("start");
  std::optional<std::vector<platform::JsonValue>> matches = json.GetArray("matches");
  std::optional<std::vector<platform::JsonValue>> points = json.GetArray("points");
  std::optional<bool> running = json.GetBool("running");
  std::optional<int> elapsed = json.GetInt("elapsed_ms");
  if (!start || !matches || !points || !running || !elapsed) return std::nullopt;
  for (const platform::JsonValue& item : *matches) {
    Match match;
    if (!platform::RecordFromJson(item, match)) return std::nullopt;
    state.matches.push_back(std::move(match));
  }
  for (const platform::JsonValue& item : *points) {
    std::optional<int> value = item.AsInt();
    if (!value) return std::nullopt;
    state.points.push_back(*value);
  }
  // Not checked here: a damaged start merely differs from the present one, and ChangesSince then
  // tells the game anew.
  state.start = *start;
  state.running = *running;
  state.elapsedMs = *elapsed;
  return state;
}

}  // namespace Vessora::Tallykeep::V2
