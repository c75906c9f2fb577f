#include "history_replies.h"

namespace tk::service {

std::uint64_t HistoryReplies::Generation(std::int64_t user) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  return found == entries_.end() ? 0 : found->second.generation;
}

std::shared_ptr<const std::string> HistoryReplies::Find(std::int64_t user) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  return found == entries_.end() ? nullptr : found->second.body;
}

void HistoryReplies::Keep(std::int64_t user, std::uint64_t generation, std::shared_ptr<const std::string> body) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[user];
  if (entry.generation != generation) return;
  if (bytes_ + body->size() > kMaxBytes) {
    // Over budget the lists go, the generations stay: they are what keeps stale lists out.
    for (auto& [id, kept] : entries_) kept.body.reset();
    bytes_ = 0;
  }
  if (entry.body) bytes_ -= entry.body->size();
  bytes_ += body->size();
  entry.body = std::move(body);
}

void HistoryReplies::Forget(std::int64_t user) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[user];
  if (entry.body) bytes_ -= entry.body->size();
  entry.body.reset();
  entry.generation = ++stored_;
}

}  // namespace tk::service
