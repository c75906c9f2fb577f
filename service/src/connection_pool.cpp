/*
 * Lends out connections through leases that give themselves back, with one mutex guarding the idle
 * list and the count of open connections, both lent and idle.
 */
#include "connection_pool.h"

#include "schema.h"

namespace tk::service {

ConnectionPool::ConnectionPool(DatabaseLocation location, std::size_t max_connections)
    : location_(std::move(location)), max_connections_(max_connections) {
  auto first = OpenDatabase(location_);
  MigrateSchema(*first);
  idle_.push_back(std::move(first));
  open_ = 1;
}

ConnectionPool::Lease ConnectionPool::Acquire() {
  {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < max_connections_; });
    if (!idle_.empty()) {
      auto db = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(db));
    }
    // Counted before the lock goes, so the slow opening below runs unlocked without passing the
    // bound.
    ++open_;
  }
  try {
    return Lease(*this, OpenDatabase(location_));
  } catch (...) {
    // Gives up the place counted above and wakes a waiter.
    Return(nullptr);
    throw;
  }
}

void ConnectionPool::Return(std::unique_ptr<Database> db) {
  {
    std::lock_guard lock(mutex_);
    if (db && db->Usable()) {
      idle_.push_back(std::move(db));
    } else {
      --open_;
    }
  }
  returned_.notify_one();
}

}  // namespace tk::service
