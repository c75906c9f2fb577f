// Each user's whole history list as last sent, kept under the version of the user's games it
// was read at, and beside it the same list gzip-compressed (made on the first request that
// takes it). The version comes from the database with the token check, so a list is served
// again only while no instance has stored or changed a game of the user since. Both are kept
// bodies (kept_body.h), sent from their memory files.
//
//   if (auto body = replies.Find(owner.user_id, owner.games_version)) return send(body);
//   ... read the list (after the version was read, so it is at least that new) ...
//   replies.Keep(owner.user_id, owner.games_version, body);
//   auto packed = replies.Gzipped(owner.user_id, owner.games_version, body);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "kept_body.h"

namespace tk::service {

class HistoryReplies {
 public:
  std::shared_ptr<const KeptBody> Find(std::int64_t user, std::int64_t version);
  // Replaces a kept list of an older version, never a newer one.
  void Keep(std::int64_t user, std::int64_t version, std::shared_ptr<const KeptBody> body);
  // `body` (the list kept for that version) gzip-compressed, compressed once and then kept.
  std::shared_ptr<const KeptBody> Gzipped(std::int64_t user, std::int64_t version,
                                          const std::shared_ptr<const KeptBody>& body);

 private:
  struct Entry {
    std::int64_t version = 0;
    std::shared_ptr<const KeptBody> body;
    std::shared_ptr<const KeptBody> gzipped;
  };
  // Past this every kept list is dropped; a thousand games make about 80 KB.
  static constexpr std::size_t kMaxBytes = 64 << 20;

  std::mutex mutex_;
  std::unordered_map<std::int64_t, Entry> entries_;
  std::size_t bytes_ = 0;
};

}  // namespace tk::service
