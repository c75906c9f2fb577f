// Removes what the service no longer needs, at start and then every hour: tokens unused for 30
// days, analytics hits older than 90 days, and failed sign-ins forgotten a day after the last.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "write_queue.h"

namespace tk::service {

namespace retention {
constexpr std::int64_t kAnalyticsSeconds = 90 * 24 * 3600;
}

// One pass, at `now`.
void PurgeExpired(WriteQueue& writes, std::int64_t now);

class Maintenance {
 public:
  explicit Maintenance(WriteQueue& writes);
  Maintenance(const Maintenance&) = delete;
  Maintenance& operator=(const Maintenance&) = delete;
  ~Maintenance();

 private:
  WriteQueue& writes_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tk::service
