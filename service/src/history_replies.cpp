/*
 * Holds at most one entry per user, a plain list and perhaps its gzipped copy, with bytes_
 * following the size of both. Callers get shared pointers, so a body being sent outlives its
 * replacement or a full clear.
 */
#include "history_replies.h"

#include "gzip.h"

namespace tk::service {

std::shared_ptr<const KeptBody> HistoryReplies::Find(std::int64_t user, std::int64_t version) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  if (found == entries_.end() || found->second.version != version) return nullptr;
  return found->second.body;
}

void HistoryReplies::Keep(std::int64_t user, std::int64_t version, std::shared_ptr<const KeptBody> body) {
  std::lock_guard lock(mutex_);
  if (auto found = entries_.find(user); found != entries_.end()) {
    // An equal version is replaced too, and its gzipped copy goes with it.
    if (found->second.version > version) return;
    const Entry& old = found->second;
    bytes_ -= old.body->Text().size() + (old.gzipped ? old.gzipped->Text().size() : 0);
    entries_.erase(found);
  }
  if (bytes_ + body->Text().size() > kMaxBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += body->Text().size();
  entries_[user] = {version, std::move(body), nullptr};
}

// Compresses with the mutex free, so other users' requests do not wait. Two threads may therefore
// both compress the same list; the first copy is kept and the other thread still returns its own.
std::shared_ptr<const KeptBody> HistoryReplies::Gzipped(std::int64_t user, std::int64_t version,
                                                        const std::shared_ptr<const KeptBody>& body) {
  {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(user);
    if (found != entries_.end() && found->second.version == version && found->second.gzipped) {
      return found->second.gzipped;
    }
  }
  // Once per version, so zlib's default level rather than the fast one of other replies.
  auto packed = std::make_shared<const KeptBody>(Gzip(body->Text(), 6));
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  // Kept only beside the very list it was made from.
  if (found != entries_.end() && found->second.body == body && !found->second.gzipped) {
    found->second.gzipped = packed;
    bytes_ += packed->Text().size();
  }
  return packed;
}

}  // namespace tk::service
