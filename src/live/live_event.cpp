/*
 * Turns live events into JSON text and back. Writing puts `seq` and `type` first and lets
 * FieldsWriter add the body's fields; reading checks `seq`, finds the type in kReaders and passes
 * the object to that reader, which gives nullopt when a field does not fit. A new event type needs
 * an entry in FieldsWriter, TypeNamer and kReaders, with the same name in the last two. The file
 * also works out how far a follower should count a running clock on from the owner's reading.
 */
#include "live/live_event.h"

#include <array>
#include <utility>

#include "model/name_table.h"
#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {
namespace {

using Json = nlohmann::ordered_json;
using platform::JsonValue;

// These names travel in the JSON, so renaming one makes apps with the old table refuse the end
// event.
constexpr NameTable<LiveEndReason, 3> kReasonNames = {{
    {"game", LiveEndReason::Game},
    {"owner", LiveEndReason::Owner},
    {"idle", LiveEndReason::Idle},
}};

std::string_view ReasonName(LiveEndReason reason) { return NameOf(kReasonNames, reason); }

std::optional<LiveEndReason> ReasonFromName(std::string_view text) { return ValueNamed(kReasonNames, text); }

// Used with std::visit, so a variant type without an overload here does not compile. It writes
// into the caller's object, after what is already there.
struct FieldsWriter {
  Json& out;

  void operator()(const LiveStart& start) const {
    // Works on a copy, since the matches are cleared before writing and the event itself must keep
    // its own.
    Gambling record = start.record;
    record.matches.clear();
    // Written for other readers of the event: ReadStart takes the game from "record" and does not
    // look at this field.
    out["game"] = record.game ? Json(*record.game) : Json(nullptr);
    out["record"] = platform::RecordToJson(record);
    out["decision"] = GameDecisionJson(start.record.decision);
    out["initial_value"] = start.initial_value;
  }
  void operator()(const LiveMatch& match) const {
    out["index"] = match.index;
    out["match"] = platform::RecordToJson(match.match);
  }
  void operator()(const LiveMatchCount& cut) const { out["count"] = cut.count; }
  void operator()(const LivePoints& points) const { out["points"] = points.points; }
  void operator()(const LiveClock& clock) const {
    out["running"] = clock.running;
    out["elapsed_ms"] = clock.elapsed_ms;
    // Left out altogether without a reading time, which ReadClock accepts as a clock that has
    // none.
    if (clock.at_ms) out["at_ms"] = *clock.at_ms;
  }
  void operator()(const LiveEnd& end) const { out["reason"] = std::string(ReasonName(end.reason)); }
  void operator()(const LiveUnknown&) const {}
};

// A negative number is treated like a missing one, so callers need a single check.
std::optional<int> NonNegative(const JsonValue& json, std::string_view key) {
  std::optional<int> value = json.GetInt(key);
  if (value && *value < 0) return std::nullopt;
  return value;
}

std::optional<LiveEventBody> ReadStart(const JsonValue& json) {
  std::optional<JsonValue> record = json.Get("record");
  std::optional<JsonValue> decision = json.Get("decision");
  std::optional<int> initialValue = json.GetInt("initial_value");
  LiveStart start;
  // The record is parsed last, once the other fields are known to be there, and straight into the
  // start being built.
  if (!record || !decision || !initialValue || !platform::RecordFromJson(*record, start.record)) return std::nullopt;
  // Both calls return something when there is an objection and nothing when all is well, so a set
  // result refuses the start. The decision is read into the record before the record is asked
  // whether it can be played.
  if (ReadGameDecision(*decision, start.record.decision) || start.record.WhyNotPlayable()) return std::nullopt;
  // Matches sent inside the record are dropped, keeping the rule that they come only as events of
  // their own.
  start.record.matches.clear();
  start.initial_value = *initialValue;
  return start;
}

// Only a negative index is refused; whether it fits the matches held so far is for whoever applies
// the event to check.
std::optional<LiveEventBody> ReadMatch(const JsonValue& json) {
  std::optional<int> index = NonNegative(json, "index");
  std::optional<JsonValue> match = json.Get("match");
  LiveMatch read;
  if (!index || !match || !platform::RecordFromJson(*match, read.match)) return std::nullopt;
  read.index = *index;
  return read;
}

std::optional<LiveEventBody> ReadMatchCount(const JsonValue& json) {
  std::optional<int> count = NonNegative(json, "count");
  if (!count) return std::nullopt;
  return LiveMatchCount{*count};
}

std::optional<LiveEventBody> ReadPoints(const JsonValue& json) {
  std::optional<JsonValue> points = json.Get("points");
  if (!points || !points->IsArray()) return std::nullopt;
  LivePoints read;
  for (const JsonValue& item : points->Items()) {
    std::optional<int> value = item.AsInt();
    // One bad item refuses the list, because skipping it would shift the later points to the wrong
    // groups.
    if (!value) return std::nullopt;
    read.points.push_back(*value);
  }
  return read;
}

std::optional<LiveEventBody> ReadClock(const JsonValue& json) {
  std::optional<bool> running = json.GetBool("running");
  std::optional<int> elapsed = NonNegative(json, "elapsed_ms");
  if (!running || !elapsed) return std::nullopt;
  LiveClock clock{*running, *elapsed, std::nullopt};
  // An absent reading time is fine, but one that is present and unusable refuses the whole clock.
  if (json.Get("at_ms")) {
    // Milliseconds since 1970 are above 1.7 trillion, far beyond a 32-bit int.
    clock.at_ms = json.GetInt64("at_ms");
    if (!clock.at_ms || *clock.at_ms < 0) return std::nullopt;
  }
  return clock;
}

std::optional<LiveEventBody> ReadEnd(const JsonValue& json) {
  std::optional<std::string> name = json.GetString("reason");
  // A missing reason and an unknown one end the same way, as no event.
  std::optional<LiveEndReason> reason = name ? ReasonFromName(*name) : std::nullopt;
  if (!reason) return std::nullopt;
  return LiveEnd{*reason};
}

using Reader = std::optional<LiveEventBody> (*)(const JsonValue&);

// LiveUnknown has no entry: it is what remains when no name here matches.
constexpr std::array<std::pair<std::string_view, Reader>, 6> kReaders = {{
    {"start", ReadStart},
    {"match", ReadMatch},
    {"matches", ReadMatchCount},
    {"points", ReadPoints},
    {"clock", ReadClock},
    {"end", ReadEnd},
}};

struct TypeNamer {
  std::string_view operator()(const LiveStart&) const { return "start"; }
  std::string_view operator()(const LiveMatch&) const { return "match"; }
  std::string_view operator()(const LiveMatchCount&) const { return "matches"; }
  std::string_view operator()(const LivePoints&) const { return "points"; }
  std::string_view operator()(const LiveClock&) const { return "clock"; }
  std::string_view operator()(const LiveEnd&) const { return "end"; }
  std::string_view operator()(const LiveUnknown& unknown) const { return unknown.type; }
};

// A reading older than this is not believed (a wall clock set wrong).
constexpr std::int64_t kReadingAgeMs = 24LL * 60 * 60 * 1000;

}  // namespace

double LiveClockSecondsSinceReading(const LiveClock& clock, std::int64_t nowUnixMs) {
  // A stopped clock stands at elapsed_ms, and without a reading time there is nothing to count
  // from.
  if (!clock.running || !clock.at_ms) return 0;
  const std::int64_t since = nowUnixMs - *clock.at_ms;
  // Behind the owner's, a little or far, the follower counts from elapsed_ms as told.
  if (since < 0 || since > kReadingAgeMs) return 0;
  // A reading at 1000000 and a present time of 1002500 give 2.5 seconds. Exactly one day still
  // counts; a millisecond more gives 0.
  return static_cast<double>(since) / 1000.0;
}

// For LiveUnknown the view points into the body's own string, so it must not outlive the body.
std::string_view LiveEventTypeName(const LiveEventBody& body) { return std::visit(TypeNamer{}, body); }

std::string LiveEventJson(const LiveEvent& event) {
  Json out = Json::object();
  out["seq"] = event.seq;
  out["type"] = std::string(LiveEventTypeName(event.body));
  std::visit(FieldsWriter{out}, event.body);
  return platform::DumpCompact(out);
}

std::optional<LiveEvent> ParseLiveEvent(const JsonValue& json) {
  std::optional<int> seq = json.GetInt("seq");
  if (!json.IsObject() || !seq || *seq < 1) return std::nullopt;
  const std::string type = json.GetString("type").value_or("");
  for (const auto& [name, read] : kReaders) {
    if (name != type) continue;
    std::optional<LiveEventBody> body = read(json);
    // A known type with bad fields is refused here and does not fall through to LiveUnknown.
    if (!body) return std::nullopt;
    return LiveEvent{*seq, std::move(*body)};
  }
  // Keeps the seq, so a follower can step past an event it cannot read without seeing a gap.
  return LiveEvent{*seq, LiveUnknown{type}};
}

std::optional<LiveEvent> ParseLiveEvent(std::string_view text) {
  std::optional<JsonValue> json = JsonValue::Parse(text);
  if (!json) return std::nullopt;
  return ParseLiveEvent(*json);
}

}  // namespace Vessora::Tallykeep::V2
