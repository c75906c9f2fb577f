/*
 * Tokens are refilled on demand from the time since a bucket's last update, so no timer runs;
 * Allow and Exhausted share the buckets under one mutex.
 */
#include "rate_limiter.h"

#include <algorithm>

namespace tk::service {

bool RateLimiter::Allow(const std::string& address) {
  const auto now = std::chrono::steady_clock::now();
  auto refilled = [&](const Bucket& bucket) {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(burst_, bucket.tokens + seconds * per_second_);
  };
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= kMaxAddresses) {
    // A full bucket is the same as a new one, so dropping it changes no answer.
    std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second) >= burst_; });
  }
  auto [found, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = found->second;
  bucket.tokens = refilled(bucket);
  bucket.updated = now;
  // Fractions are kept: at 2 per second, an empty bucket holds 0.5 after 0.25 s and refuses, then
  // allows at 0.5 s.
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

bool RateLimiter::Exhausted(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto found = buckets_.find(address);
  if (found == buckets_.end()) return false;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - found->second.updated).count();
  return found->second.tokens + seconds * per_second_ < 1;
}

}  // namespace tk::service
