// Failed sign-ins counted per subject (an account's e-mail, a client address) in the database,
// so that every instance sees them. From the 5th failure in a row a subject waits a growing
// delay before its next attempt (15 s, doubling, at most 10 minutes); from the 20th it is locked
// for 15 minutes after each failure. A subject's failures are forgotten a day after its last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connection_pool.h"
#include "write_queue.h"

namespace tk::service {

namespace sign_in_limits {
constexpr std::int64_t kFailuresBeforeDelay = 5;
constexpr std::int64_t kFailuresBeforeLock = 20;
constexpr std::int64_t kFirstDelaySeconds = 15;
constexpr std::int64_t kMaxDelaySeconds = 600;
constexpr std::int64_t kLockSeconds = 15 * 60;
constexpr std::int64_t kForgetSeconds = 24 * 3600;
}  // namespace sign_in_limits

// Seconds a subject with `failures` failures, the last at `last_failure`, waits from `now`
// before it may try again; 0 when it may.
std::int64_t SecondsBeforeNextAttempt(std::int64_t failures, std::int64_t last_failure, std::int64_t now);

class SignInThrottle {
 public:
  SignInThrottle(ConnectionPool& reads, WriteQueue& writes) : reads_(reads), writes_(writes) {}

  // The longest wait of the subjects; 0 when all of them may try.
  std::int64_t SecondsToWait(const std::vector<std::string>& subjects, std::int64_t now);
  void RecordFailure(const std::vector<std::string>& subjects, std::int64_t now);
  // Forgets the subject's failures, inside a change already on the writer.
  static void Clear(Database& db, const std::string& subject);

 private:
  ConnectionPool& reads_;
  WriteQueue& writes_;
};

}  // namespace tk::service
