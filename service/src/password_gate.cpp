#include "password_gate.h"

#include <algorithm>

namespace tk::service {

std::optional<PasswordGate::Turn> PasswordGate::Enter() {
  std::unique_lock lock(mutex_);
  if (running_ >= at_once_ || !waiting_.empty()) {
    if (waiting_.size() >= max_waiting_) return std::nullopt;
    const std::uint64_t ticket = next_ticket_++;
    waiting_.push_back(ticket);
    const bool got_one =
        free_.wait_for(lock, max_wait_, [&] { return waiting_.front() == ticket && running_ < at_once_; });
    if (!got_one) {
      waiting_.erase(std::find(waiting_.begin(), waiting_.end(), ticket));
      // The next in line may be free to go now that this one has left the front.
      free_.notify_all();
      return std::nullopt;
    }
    waiting_.pop_front();
    // Another turn may still be free for the next in line.
    free_.notify_all();
  }
  ++running_;
  return Turn(*this);
}

std::size_t PasswordGate::Waiting() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void PasswordGate::Leave() {
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  free_.notify_all();
}

}  // namespace tk::service
