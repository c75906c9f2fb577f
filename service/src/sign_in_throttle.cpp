/*
 * Works out how long a subject must wait after failed sign-ins, from one row per subject holding
 * its count and last failure time. SecondsToWait reads the rows through the pool, while
 * RecordFailure changes them through the write queue. The arithmetic takes the clock as an
 * argument and touches no database.
 */
#include "sign_in_throttle.h"

#include <algorithm>

namespace tk::service {

using namespace sign_in_limits;

std::int64_t SecondsBeforeNextAttempt(std::int64_t failures, std::int64_t last_failure, std::int64_t now) {
  if (failures < kFailuresBeforeDelay || now - last_failure >= kForgetSeconds) return 0;
  std::int64_t delay = kLockSeconds;
  if (failures < kFailuresBeforeLock) {
    // The 5th failure gives 0 doublings and 15 s, the 10th 15 << 5 = 480 s, the 11th 960 s, cut to
    // 600. Below the lock threshold doublings end at 14, so the cap of 16 counts only if that
    // threshold is raised.
    const std::int64_t doublings = std::min<std::int64_t>(failures - kFailuresBeforeDelay, 16);
    delay = std::min(kMaxDelaySeconds, kFirstDelaySeconds << doublings);
  }
  return std::max<std::int64_t>(0, last_failure + delay - now);
}

std::int64_t SignInThrottle::SecondsToWait(const std::vector<std::string>& subjects, std::int64_t now) {
  auto db = reads_.Acquire();
  auto select = db->Prepare("SELECT failures, last_failure FROM sign_in_failures WHERE subject = $1");
  std::int64_t wait = 0;
  for (const std::string& subject : subjects) {
    select.Bind(subject);
    // A subject without a row has no failures on record and adds no wait.
    if (select.Step()) wait = std::max(wait, SecondsBeforeNextAttempt(select.Int(0), select.Int(1), now));
  }
  return wait;
}

void SignInThrottle::RecordFailure(const std::vector<std::string>& subjects, std::int64_t now) {
  writes_.Run([&](Database& db) {
    // A run of failures that ended long ago starts over.
    auto upsert = db.Prepare(
        "INSERT INTO sign_in_failures (subject, failures, last_failure) VALUES ($1, 1, $2) "
        "ON CONFLICT (subject) DO UPDATE SET failures = CASE WHEN $2 - sign_in_failures.last_failure >= $3 "
        "THEN 1 ELSE sign_in_failures.failures + 1 END, last_failure = $2");
    for (const std::string& subject : subjects) upsert.Bind(subject, now, kForgetSeconds).Run();
  });
}

void SignInThrottle::Clear(Database& db, const std::string& subject) {
  db.Prepare("DELETE FROM sign_in_failures WHERE subject = $1").Bind(subject).Run();
}

}  // namespace tk::service
