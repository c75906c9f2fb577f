// Hands each request thread a connection of its own for reading. Connections are opened on
// demand up to a bound (a PostgreSQL server admits only so many) and kept for reuse; past the
// bound a thread waits for one to come back. No connection is ever used by two threads at once.
//
//   auto db = pool.Acquire();
//   db->Prepare("...");
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "database.h"

namespace tk::service {

class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Database> db) : pool_(pool), db_(std::move(db)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Return(std::move(db_)); }
    Database& operator*() const { return *db_; }
    Database* operator->() const { return db_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Database> db_;
  };

  // Opens the database once and brings its schema up to date before any request is served.
  ConnectionPool(DatabaseLocation location, std::size_t max_connections);
  Lease Acquire();
  const DatabaseLocation& Location() const { return location_; }

 private:
  void Return(std::unique_ptr<Database> db);

  DatabaseLocation location_;
  std::size_t max_connections_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Database>> idle_;
  std::size_t open_ = 0;
};

}  // namespace tk::service
