#include "password_gate.h"

#include <algorithm>

namespace tk::service {

std::size_t HashesAtOnce(unsigned cores) { return std::clamp<std::size_t>(cores / 2, 1, 8); }

std::optional<PasswordGate::Turn> PasswordGate::Enter() {
  std::unique_lock lock(mutex_);
  if (running_ < at_once_ && waiting_.empty()) {
    ++running_;
    return Turn(*this);
  }
  if (waiting_.size() >= max_waiting_) return std::nullopt;
  Waiter waiter;
  waiting_.push_back(&waiter);
  if (!waiter.handed.wait_for(lock, max_wait_, [&] { return waiter.has_turn; })) {
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &waiter));
    return std::nullopt;
  }
  return Turn(*this);  // the turn was handed over with its count
}

std::size_t PasswordGate::Waiting() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void PasswordGate::Leave() {
  std::lock_guard lock(mutex_);
  if (waiting_.empty()) {
    --running_;
    return;
  }
  Waiter* next = waiting_.front();
  waiting_.pop_front();
  next->has_turn = true;
  // Under the lock: once it sees its turn the waiter may return and take its state with it.
  next->handed.notify_one();
}

}  // namespace tk::service
