// Wakes the followers of a live table when it changes, and bounds how many follow: per table
// on all instances together (LivePresence), and streams in all on this one (each holds a
// request thread while it lasts). Shutdown() ends every wait, so that the service can stop
// while followers are connected.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "live_presence.h"

namespace tk::service {

class LiveHub {
 public:
  static constexpr std::size_t kMaxFollowersPerTable = 50;
  static constexpr std::size_t kMaxStreams = 256;

  explicit LiveHub(LivePresence& presence) : presence_(presence) {}

  // A follower's place, given back when destroyed.
  class Seat {
   public:
    Seat(LiveHub& hub, std::string code) : hub_(hub), code_(std::move(code)) {}
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;
    ~Seat() { hub_.Leave(code_); }

   private:
    LiveHub& hub_;
    std::string code_;
  };
  enum class Refusal { kNone, kTableFull, kServiceFull };

  // A seat at `code`, or none with the reason in `refusal`.
  std::unique_ptr<Seat> Follow(const std::string& code, Refusal& refusal);

  // The count of changes seen for `code`; pass it to Wait() so that no change is missed.
  std::uint64_t Changes(const std::string& code);
  // Until `code` changes past `seen`, `timeout` passes or Shutdown(); false once shut down.
  bool Wait(const std::string& code, std::uint64_t seen, std::chrono::milliseconds timeout);
  void Notify(const std::string& code);
  // Wakes every follower (after notifications may have been missed).
  void NotifyAll();
  void Shutdown();

 private:
  struct Table {
    std::size_t followers = 0;
    std::uint64_t changes = 0;
  };
  void Leave(const std::string& code);

  LivePresence& presence_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_map<std::string, Table> tables_;  // only tables with followers
  std::size_t streams_ = 0;
  std::uint64_t wake_all_ = 0;
  bool stopping_ = false;
};

}  // namespace tk::service
