// Hands each request thread a connection of its own to the one database file. Connections are
// opened on demand and kept for reuse, so the pool grows to the number of threads that query
// at the same time and no connection is ever used by two threads at once.
//
//   auto db = pool.Acquire();
//   db->Prepare("...");
#pragma once

#include <filesystem>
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

  // Opens the file once and brings its schema up to date before any request is served.
  explicit ConnectionPool(std::filesystem::path file);
  Lease Acquire();

 private:
  void Return(std::unique_ptr<Database> db);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
};

}  // namespace tk::service
