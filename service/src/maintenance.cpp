/*
 * Deletes expired tokens, analytics hits and sign-in failures through the write queue. The
 * constructor runs one pass, then starts a thread that repeats it hourly. The destructor wakes and
 * joins that thread.
 */
#include "maintenance.h"

#include <chrono>
#include <cstdio>

#include "account_store.h"
#include "clock.h"
#include "sign_in_throttle.h"

namespace tk::service {

void PurgeExpired(WriteQueue& writes, std::int64_t now) {
  writes.Run([&](Database& db) {
    db.Prepare("DELETE FROM tokens WHERE last_used < $1").Bind(now - token_limits::kIdleSeconds).Run();
    db.Prepare("DELETE FROM analytics_hits WHERE received < $1").Bind(now - retention::kAnalyticsSeconds).Run();
    db.Prepare("DELETE FROM sign_in_failures WHERE last_failure < $1")
        .Bind(now - sign_in_limits::kForgetSeconds)
        .Run();
  });
}

Maintenance::Maintenance(WriteQueue& writes) : writes_(writes) {
  // Runs on the caller's thread, so a failure here leaves the constructor, unlike an hourly one.
  PurgeExpired(writes_, NowSeconds());
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    // False means the hour passed; true means stopping.
    while (!stop_.wait_for(lock, std::chrono::hours(1), [&] { return stopping_; })) {
      try {
        PurgeExpired(writes_, NowSeconds());
      } catch (const std::exception& failure) {
        std::fprintf(stderr, "error in the hourly clean-up: %s\n", failure.what());
      }
    }
  });
}

Maintenance::~Maintenance() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  thread_.join();
}

}  // namespace tk::service
