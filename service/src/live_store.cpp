/*
 * Stores live tables and their events, writing through the write queue and reading on pooled
 * connections. Whether a table is open is worked out from `ended` and `last_activity`: EndOf does
 * it for reads, and the UPDATE conditions in Append and End repeat the same rule, so they must
 * change together. When an UPDATE matches no row, WhyNotChanged finds the reason within the same
 * queued job.
 */
#include "live_store.h"

#include <sodium.h>

#include <algorithm>

#include "live_listener.h"

namespace tk::service {
namespace {

std::string RandomCode() {
  std::string code(live_limits::kCodeLength, ' ');
  // randombytes_uniform draws without the bias a plain remainder by 31 would have.
  for (char& c : code) c = kLiveCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kLiveCodeAlphabet.size()))];
  return code;
}

// The owner's ending outranks idleness. The limit itself counts as idle: with last activity at
// 1000, the table is open at 87399 and idle at 87400.
LiveEnd EndOf(std::int64_t ended, std::int64_t last_activity, std::int64_t now) {
  if (ended != 0) return LiveEnd::kByOwner;
  return last_activity + live_limits::kIdleSeconds <= now ? LiveEnd::kIdle : LiveEnd::kOpen;
}

// Other instances' followers learn of the change when this transaction commits.
void Announce(Database& db, const std::string& code) {
  if (db.Kind() == Dialect::kPostgresql) db.Prepare("SELECT pg_notify($1, $2)").Bind(kLiveChannel, code).Run();
}

}  // namespace

bool IsLiveCode(const std::string& code) {
  return code.size() == live_limits::kCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
           return kLiveCodeAlphabet.find(c) != std::string_view::npos;
         });
}

NewLiveTable LiveStore::Create(std::optional<std::int64_t> user_id, std::int64_t now) {
  const IssuedToken key = IssueToken();
  const std::string code = writes_.Run([&](Database& db) {
    // Counted from the last activity: 86400 + 172800 = 259200 seconds, three days, however the
    // table ended. Old tables are removed only when a new one is created.
    const std::int64_t forgotten = now - live_limits::kIdleSeconds - live_limits::kKeptSeconds;
    // Their events go with them (ON DELETE CASCADE).
    db.Prepare("DELETE FROM live_tables WHERE last_activity < $1").Bind(forgotten).Run();
    auto insert = db.Prepare(
        "INSERT INTO live_tables (code, owner_digest, user_id, created, last_activity, last_seq, event_count, ended) "
        "VALUES ($1, $2, $3, $4, $4, 0, 0, 0) ON CONFLICT (code) DO NOTHING RETURNING code");
    // Six of 31 characters: a clash is rare, and a few more draws always find a free code.
    for (;;) {
      const std::string candidate = RandomCode();
      insert.Bind(candidate, key.digest, user_id.value_or(0), now);
      // The 0 bound above only fills the place; without an account the third parameter is bound
      // again as an empty value.
      if (!user_id) insert.BindAt(3, std::optional<std::string>());
      // A row comes back only if the insert took place; on a clash there is none, and the loop
      // draws again.
      if (insert.Step()) {
        insert.Run();
        return candidate;
      }
    }
  });
  return {code, key.text};
}

std::optional<LiveTableState> LiveStore::Find(const std::string& code, const TokenDigest* key, std::int64_t now) {
  auto db = reads_.Acquire();
  auto select = db->Prepare(
      "SELECT last_seq, ended, last_activity, CASE WHEN owner_digest = $2 THEN 1 ELSE 0 END "
      "FROM live_tables WHERE code = $1");
  // Without a key the placeholder only gives $2 a value; `key &&` below keeps `owner` false
  // whatever the comparison says.
  select.Bind(code, key ? *key : TokenDigest{});
  if (!select.Step()) return std::nullopt;
  return LiveTableState{select.Int(0), EndOf(select.Int(1), select.Int(2), now), key && select.Int(3) == 1};
}

AppendResult LiveStore::Append(const std::string& code, const TokenDigest& key, std::int64_t seq,
                               const std::string& json, bool ends, std::int64_t now) {
  return writes_.Run([&](Database& db) {
    // One statement both checks and moves the table on, so two writers never store one seq twice.
    auto advance = db.Prepare(
        "UPDATE live_tables SET last_seq = $3, last_activity = $4, event_count = event_count + 1, ended = $5 "
        "WHERE code = $1 AND owner_digest = $2 AND last_seq < $3 AND ended = 0 AND last_activity > $6 "
        "AND event_count < $7 RETURNING code");
    // Gaps in seq are allowed: after 5, 9 is stored; then 7 is out of order and 9 again is a
    // repeat.
    advance.Bind(code, key, seq, now, ends ? 1 : 0, now - live_limits::kIdleSeconds, live_limits::kMaxEventsPerTable);
    if (!advance.Step()) return WhyNotChanged(db, code, key, seq, now);
    advance.Run();
    db.Prepare("INSERT INTO live_events (code, seq, body) VALUES ($1, $2, $3)").Bind(code, seq, json).Run();
    Announce(db, code);
    return AppendResult::kStored;
  });
}

AppendResult LiveStore::End(const std::string& code, const TokenDigest& key, std::int64_t now) {
  return writes_.Run([&](Database& db) {
    auto end = db.Prepare(
        "UPDATE live_tables SET ended = 1, last_activity = $3 "
        "WHERE code = $1 AND owner_digest = $2 AND ended = 0 AND last_activity > $4 RETURNING code");
    // Moving last_activity to now restarts the time until removal.
    end.Bind(code, key, now, now - live_limits::kIdleSeconds);
    // No event has seq 0, as the route accepts them from 1, so this cannot come back as a repeat.
    if (!end.Step()) return WhyNotChanged(db, code, key, 0, now);
    end.Run();
    Announce(db, code);
    return AppendResult::kStored;
  });
}

// The order of the tests decides the answer. The key comes before anything about the table's
// state, and a repeat before the ending, so that a resent final event is a repeat rather than
// refused as ended.
AppendResult LiveStore::WhyNotChanged(Database& db, const std::string& code, const TokenDigest& key,
                                      std::int64_t seq, std::int64_t now) {
  auto select = db.Prepare(
      "SELECT ended, last_activity, event_count, CASE WHEN owner_digest = $2 THEN 1 ELSE 0 END, "
      "(SELECT count(*) FROM live_events WHERE code = $1 AND seq = $3), last_seq "
      "FROM live_tables WHERE code = $1");
  select.Bind(code, key, seq);
  if (!select.Step()) return AppendResult::kUnknown;
  if (select.Int(3) != 1) return AppendResult::kWrongKey;
  if (select.Int(4) > 0) return AppendResult::kRepeat;
  if (EndOf(select.Int(0), select.Int(1), now) != LiveEnd::kOpen) return AppendResult::kEnded;
  if (seq <= select.Int(5)) return AppendResult::kOutOfOrder;
  // Reached by elimination: only the event count is left. A new condition in Append's UPDATE needs
  // its own test above.
  return AppendResult::kFull;
}

std::vector<LiveEvent> LiveStore::EventsAfter(const std::string& code, std::int64_t after, std::int64_t limit) {
  auto db = reads_.Acquire();
  auto select = db->Prepare("SELECT seq, body FROM live_events WHERE code = $1 AND seq > $2 ORDER BY seq LIMIT $3");
  select.Bind(code, after, limit);
  std::vector<LiveEvent> events;
  while (select.Step()) events.push_back({select.Int(0), select.Text(1)});
  return events;
}

}  // namespace tk::service
