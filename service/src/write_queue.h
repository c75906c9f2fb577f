// The one write path of the service: every change (uploads, sign-ins, sign-ups, analytics
// hits) is handed to a writer thread (one on SQLite, a few on PostgreSQL), which runs the
// changes that are waiting together in one transaction and commits them with one sync (group
// commit). A change that fails makes the writer run that batch's changes again one
// transaction each, so a failure is only ever its own change's; one that fails alone is run
// once more, which sees what other writers committed meanwhile.
//
//   std::int64_t id = writes.Run([&](Database& db) { return InsertGame(db, ...); });
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <type_traits>
#include <vector>

#include "database.h"
#include "sqlite_checkpointer.h"

namespace tk::service {

class WriteQueue {
 public:
  explicit WriteQueue(DatabaseLocation location);
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;
  ~WriteQueue();

  // Runs `change` on the writer's connection inside a transaction and gives its result once
  // that transaction is committed; rethrows what the change threw. The change may run more than
  // once (after another change of its batch failed), so it must only touch the database.
  // A batch runs its changes by `user` (the user whose row the change updates), so that writers
  // of several instances lock users' rows in one order and never wait on each other in a circle.
  // `closing` (optional) runs after every change of the batch, just before the commit: a row
  // that every instance's writer updates is then locked only while the batch commits, and the
  // other instances' batches run their changes meanwhile instead of waiting for the whole batch.
  template <typename Change>
  auto Run(Change change, std::int64_t user = 0, std::function<void(Database&)> closing = {})
      -> std::invoke_result_t<Change&, Database&> {
    using Result = std::invoke_result_t<Change&, Database&>;
    if constexpr (std::is_void_v<Result>) {
      Submit([&](Database& db) { change(db); }, user, std::move(closing));
    } else {
      Result result{};
      Submit([&](Database& db) { result = change(db); }, user, std::move(closing));
      return result;
    }
  }

 private:
  struct Job {
    std::function<void(Database&)> change;
    std::function<void(Database&)> closing;
    std::int64_t user = 0;
    std::exception_ptr error;
    // Released once the job's batch has committed or failed: each waiting request is woken
    // alone, not every waiter at each batch's end.
    std::binary_semaphore done{0};
  };
  static constexpr std::size_t kMaxBatch = 256;
  static constexpr std::size_t kPostgresWriters = 4;

  void Submit(std::function<void(Database&)> change, std::int64_t user, std::function<void(Database&)> closing);
  void Serve(std::unique_ptr<Database>& db);
  void RunBatch(std::unique_ptr<Database>& db, std::deque<std::shared_ptr<Job>>& batch);
  bool RunTogether(std::unique_ptr<Database>& db, std::deque<std::shared_ptr<Job>>& batch);
  Database& Connection(std::unique_ptr<Database>& db);

  DatabaseLocation location_;
  std::unique_ptr<SqliteCheckpointer> checkpointer_;  // SQLite only
  std::vector<std::unique_ptr<Database>> connections_;  // one per writer
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> writers_;
};

}  // namespace tk::service
