// A bound on the password hashes computed at once (each takes 19 MiB and tens of milliseconds):
// past the bound requests queue, first come first served (so that no sign-in waits behind
// later ones), and past the queue's length, or after waiting too long, they are turned away
// (the caller answers 503) instead of piling up memory.
//
//   auto turn = gate.Enter();
//   if (!turn) return busy();
//   VerifyPassword(...);          // the turn ends with `turn`
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace tk::service {

// How many hashes a gate lets run at once on a machine of `cores`: half of them, 1 to 8 (each
// hash holds 19 MiB).
std::size_t HashesAtOnce(unsigned cores);

class PasswordGate {
 public:
  class Turn {
   public:
    explicit Turn(PasswordGate& gate) : gate_(&gate) {}
    Turn(Turn&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (gate_) gate_->Leave();
    }

   private:
    PasswordGate* gate_;
  };

  PasswordGate(std::size_t at_once, std::size_t max_waiting, std::chrono::milliseconds max_wait)
      : at_once_(at_once), max_waiting_(max_waiting), max_wait_(max_wait) {}

  std::optional<Turn> Enter();
  // Requests waiting for a turn now.
  std::size_t Waiting();

 private:
  // A request in the queue; a freed turn is handed to the oldest one and wakes only it (waking
  // every waiter on each freed turn kept the whole queue fighting for the lock, and under load
  // fewer hashes ran at once than the bound allows).
  struct Waiter {
    std::condition_variable handed;
    bool has_turn = false;
  };

  void Leave();

  const std::size_t at_once_;
  const std::size_t max_waiting_;
  const std::chrono::milliseconds max_wait_;
  std::mutex mutex_;
  std::size_t running_ = 0;
  std::deque<Waiter*> waiting_;  // oldest first
};

}  // namespace tk::service
