/*
 * Counts a table's followers across instances in the database, one row per table and instance.
 * Join() and Leave() move the count in this instance's row, while a thread renews `seen` on all
 * its rows. Rows another instance stops renewing drop out of the sum, so followers of a crashed
 * instance do not hold places for good.
 */
#include "live_presence.h"

#include <sodium.h>

#include <chrono>
#include <cstdio>

#include "clock.h"
#include "log_text.h"

namespace tk::service {
namespace {

std::string RandomInstance() {
  unsigned char bytes[8];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

LivePresence::LivePresence(WriteQueue& writes) : writes_(writes), instance_(RandomInstance()) {
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, std::chrono::seconds(kHeartbeatSeconds), [&] { return stopping_; })) {
      // Unlocked during the database write, so that the destructor can set stopping_ meanwhile;
      // its join() still waits for a running heartbeat.
      lock.unlock();
      Heartbeat();
      lock.lock();
    }
  });
}

LivePresence::~LivePresence() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  thread_.join();
}

bool LivePresence::Join(const std::string& code, std::size_t max) {
  const std::int64_t now = NowSeconds();
  return writes_.Run([&](Database& db) {
    // Joins of one table take turns on its row, whichever instance they come through.
    db.Prepare("UPDATE live_tables SET last_seq = last_seq WHERE code = $1").Bind(code).Run();
    // This instance's own row counts however old it is, others only while fresh. With a `max` of
    // 50, 30 here and 20 elsewhere refuse the next follower; 30 and 19 admit it.
    auto count = db.Prepare(
        "SELECT coalesce(sum(followers), 0) FROM live_followers WHERE code = $1 AND (instance = $2 OR seen >= $3)");
    count.Bind(code, instance_, now - kStaleSeconds);
    count.Step();
    if (count.Int(0) >= static_cast<std::int64_t>(max)) return false;
    db.Prepare(
          "INSERT INTO live_followers (code, instance, followers, seen) VALUES ($1, $2, 1, $3) "
          "ON CONFLICT (code, instance) DO UPDATE SET followers = live_followers.followers + 1, seen = $3")
        .Bind(code, instance_, now)
        .Run();
    return true;
  });
}

// Reached from a Seat's destructor through LiveHub::Leave(), where an escaping exception would end
// the process, so a failure is only logged.
void LivePresence::Leave(const std::string& code) {
  try {
    writes_.Run([&](Database& db) {
      db.Prepare("UPDATE live_followers SET followers = followers - 1 WHERE code = $1 AND instance = $2")
          .Bind(code, instance_)
          .Run();
      db.Prepare("DELETE FROM live_followers WHERE code = $1 AND instance = $2 AND followers <= 0")
          .Bind(code, instance_)
          .Run();
    });
  } catch (const std::exception& failure) {
    // The row then overstates this instance's followers until the table is removed.
    std::fprintf(stderr, "error in a follower's leave: %s\n", EscapeForLog(failure.what()).c_str());
  }
}

// A failed beat is logged and the thread lives on to try again at the next one.
void LivePresence::Heartbeat() {
  const std::int64_t now = NowSeconds();
  try {
    writes_.Run([&](Database& db) {
      db.Prepare("UPDATE live_followers SET seen = $1 WHERE instance = $2").Bind(now, instance_).Run();
      // Rows of instances long gone.
      db.Prepare("DELETE FROM live_followers WHERE seen < $1").Bind(now - 10 * kStaleSeconds).Run();
    });
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "error in the live followers' heartbeat: %s\n", EscapeForLog(failure.what()).c_str());
  }
}

}  // namespace tk::service
