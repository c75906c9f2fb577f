// A token bucket per client address, in memory: `burst` requests at once, refilled at
// `per_second`. Buckets of addresses quiet long enough to be full again are dropped when the
// table grows, so it stays small.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tk::service {

class RateLimiter {
 public:
  RateLimiter(double per_second, double burst) : per_second_(per_second), burst_(burst) {}
  // True when `address` may make a request now (and takes one from its bucket).
  bool Allow(const std::string& address);
  // True when `address` has nothing left in its bucket now; takes nothing.
  bool Exhausted(const std::string& address);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point updated;
  };
  static constexpr std::size_t kMaxAddresses = 10000;

  const double per_second_;
  const double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace tk::service
