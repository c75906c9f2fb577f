#include "history_replies.h"

namespace tk::service {

std::shared_ptr<const std::string> HistoryReplies::Find(std::int64_t user, std::int64_t version) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(user);
  if (found == entries_.end() || found->second.version != version) return nullptr;
  return found->second.body;
}

void HistoryReplies::Keep(std::int64_t user, std::int64_t version, std::shared_ptr<const std::string> body) {
  std::lock_guard lock(mutex_);
  if (auto found = entries_.find(user); found != entries_.end()) {
    if (found->second.version > version) return;
    bytes_ -= found->second.body->size();
    entries_.erase(found);
  }
  if (bytes_ + body->size() > kMaxBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += body->size();
  entries_[user] = {version, std::move(body)};
}

}  // namespace tk::service
