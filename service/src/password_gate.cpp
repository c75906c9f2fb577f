#include "password_gate.h"

namespace tk::service {

std::optional<PasswordGate::Turn> PasswordGate::Enter() {
  std::unique_lock lock(mutex_);
  if (running_ >= at_once_) {
    if (waiting_ >= max_waiting_) return std::nullopt;
    ++waiting_;
    const bool got_one = free_.wait_for(lock, max_wait_, [&] { return running_ < at_once_; });
    --waiting_;
    if (!got_one) return std::nullopt;
  }
  ++running_;
  return Turn(*this);
}

void PasswordGate::Leave() {
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  free_.notify_one();
}

}  // namespace tk::service
