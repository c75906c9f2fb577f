#include "connection_pool.h"

#include "schema.h"

namespace tk::service {

ConnectionPool::ConnectionPool(std::filesystem::path file) : file_(std::move(file)) {
  auto first = std::make_unique<Database>(file_);
  MigrateSchema(*first);
  idle_.push_back(std::move(first));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto db = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(db));
    }
  }
  return Lease(*this, std::make_unique<Database>(file_));
}

void ConnectionPool::Return(std::unique_ptr<Database> db) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(db));
}

}  // namespace tk::service
