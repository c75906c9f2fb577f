// Live tables in the database: the table (its code, the digest of its owner's key, the owner's
// account if signed in, the last sequence number, when it ended) and its events, kept so that a
// follower on any instance can catch up from any point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connection_pool.h"
#include "credentials.h"
#include "write_queue.h"

namespace tk::service {

namespace live_limits {
constexpr std::int64_t kIdleSeconds = 24 * 60 * 60;
// Tables that ended this long ago are removed, events and all.
constexpr std::int64_t kKeptSeconds = 2 * 24 * 60 * 60;
constexpr std::int64_t kMaxEventsPerTable = 10000;
constexpr std::size_t kCodeLength = 6;
}  // namespace live_limits

// The code's alphabet: digits and capitals without the look-alikes 0/O and 1/I/L.
inline constexpr std::string_view kLiveCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

struct NewLiveTable {
  std::string code;
  std::string owner_key;  // given to the owner once; only its digest is stored
};

enum class LiveEnd { kOpen, kByOwner, kIdle };

struct LiveTableState {
  std::int64_t last_seq = 0;
  LiveEnd end = LiveEnd::kOpen;
  bool owner = false;  // the key given matches the owner's
};

struct LiveEvent {
  std::int64_t seq = 0;
  std::string json;
};

enum class AppendResult { kStored, kRepeat, kOutOfOrder, kEnded, kFull, kWrongKey, kUnknown };

class LiveStore {
 public:
  LiveStore(ConnectionPool& reads, WriteQueue& writes) : reads_(reads), writes_(writes) {}

  NewLiveTable Create(std::optional<std::int64_t> user_id, std::int64_t now);
  // None for an unknown code; `key` (may be null) is compared with the owner's.
  std::optional<LiveTableState> Find(const std::string& code, const TokenDigest* key, std::int64_t now);
  // Stores event `seq` (its JSON text) after the last one; `ends` closes the table with it.
  AppendResult Append(const std::string& code, const TokenDigest& key, std::int64_t seq, const std::string& json,
                      bool ends, std::int64_t now);
  // Ends an open table: kStored, or why not.
  AppendResult End(const std::string& code, const TokenDigest& key, std::int64_t now);
  // At most `limit` events after `after`, in order.
  std::vector<LiveEvent> EventsAfter(const std::string& code, std::int64_t after, std::int64_t limit);

 private:
  AppendResult WhyNotChanged(Database& db, const std::string& code, const TokenDigest& key, std::int64_t seq,
                             std::int64_t now);

  ConnectionPool& reads_;
  WriteQueue& writes_;
};

// True for six characters of the alphabet (after the caller has made them upper case).
bool IsLiveCode(const std::string& code);

}  // namespace tk::service
