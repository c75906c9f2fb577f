// The followers of each live table counted across every instance on one database, so that
// the cap per table holds however the followers spread over the instances. Each instance keeps
// a row per table it serves (its count, and when it last said it is alive); a row of an
// instance that stopped saying so (it crashed) no longer counts after a minute.
//
//   if (!presence.Join(code, 50)) return refuse();
//   ... follow ...
//   presence.Leave(code);
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "write_queue.h"

namespace tk::service {

class LivePresence {
 public:
  static constexpr std::int64_t kHeartbeatSeconds = 20;
  static constexpr std::int64_t kStaleSeconds = 3 * kHeartbeatSeconds;

  explicit LivePresence(WriteQueue& writes);
  LivePresence(const LivePresence&) = delete;
  LivePresence& operator=(const LivePresence&) = delete;
  ~LivePresence();

  // One more follower of `code` on this instance, unless `max` follow it already on all of them.
  bool Join(const std::string& code, std::size_t max);
  void Leave(const std::string& code);

 private:
  void Heartbeat();

  WriteQueue& writes_;
  const std::string instance_;  // random for each start, so a restart never inherits a row
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tk::service
