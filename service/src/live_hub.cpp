/*
 * Seats followers and wakes them through one condition variable shared by all tables. Follow()
 * reserves a stream, asks LivePresence with the mutex free, then counts the follower; each failure
 * gives the stream back. A waiter takes Changes() first, reads the table, then calls Wait() with
 * that number.
 */
#include "live_hub.h"

namespace tk::service {

std::unique_ptr<LiveHub::Seat> LiveHub::Follow(const std::string& code, Refusal& refusal) {
  {
    std::lock_guard lock(mutex_);
    refusal = Refusal::kNone;
    if (streams_ >= kMaxStreams || stopping_) {
      refusal = Refusal::kServiceFull;
      return nullptr;
    }
    // Held while the other instances are asked.
    ++streams_;
  }
  bool joined = false;
  try {
    joined = presence_.Join(code, kMaxFollowersPerTable);
  } catch (...) {
    std::lock_guard lock(mutex_);
    --streams_;
    throw;
  }
  std::lock_guard lock(mutex_);
  if (!joined) {
    --streams_;
    refusal = Refusal::kTableFull;
    return nullptr;
  }
  ++tables_[code].followers;
  return std::make_unique<Seat>(*this, code);
}

void LiveHub::Leave(const std::string& code) {
  {
    std::lock_guard lock(mutex_);
    --streams_;
    auto found = tables_.find(code);
    if (found != tables_.end() && --found->second.followers == 0) tables_.erase(found);
  }
  presence_.Leave(code);
}

std::uint64_t LiveHub::Changes(const std::string& code) {
  std::lock_guard lock(mutex_);
  auto found = tables_.find(code);
  // A sum, so either kind of wake-up moves it: 2 general wakes and 3 changes give 5, and the next
  // Notify() or NotifyAll() makes it 6.
  return wake_all_ + (found == tables_.end() ? 0 : found->second.changes);
}

bool LiveHub::Wait(const std::string& code, std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The condition is checked before sleeping, so a change made since Changes() returns at once.
  changed_.wait_for(lock, timeout, [&] {
    auto found = tables_.find(code);
    return stopping_ || wake_all_ + (found == tables_.end() ? 0 : found->second.changes) != seen;
  });
  return !stopping_;
}

void LiveHub::Notify(const std::string& code) {
  {
    std::lock_guard lock(mutex_);
    auto found = tables_.find(code);
    // No entry means no seated follower here, so there is nobody to wake.
    if (found == tables_.end()) return;
    ++found->second.changes;
  }
  changed_.notify_all();
}

void LiveHub::NotifyAll() {
  {
    std::lock_guard lock(mutex_);
    ++wake_all_;
  }
  changed_.notify_all();
}

void LiveHub::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

}  // namespace tk::service
