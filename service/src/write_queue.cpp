#include "write_queue.h"

#include <algorithm>

#include <cstdio>

namespace tk::service {

namespace {

std::unique_ptr<Database> OpenForWriting(const DatabaseLocation& location) {
  auto db = OpenDatabase(location);
  // Checkpoints run on SqliteCheckpointer's thread, not inside this connection's commits.
  if (db->Kind() == Dialect::kSqlite) db->ExecuteScript("PRAGMA wal_autocheckpoint = 0");
  return db;
}

}  // namespace

WriteQueue::WriteQueue(DatabaseLocation location)
    : location_(std::move(location)),
      checkpointer_(location_.postgresql_url.empty() ? std::make_unique<SqliteCheckpointer>(location_.sqlite_file)
                                                     : nullptr) {
  // SQLite takes one writer at a time; PostgreSQL runs several batches at once, each on a
  // server process of its own.
  connections_.resize(location_.postgresql_url.empty() ? 1 : kPostgresWriters);
  for (auto& db : connections_) db = OpenForWriting(location_);
  for (auto& db : connections_) writers_.emplace_back([this, &db] { Serve(db); });
}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& writer : writers_) writer.join();
}

void WriteQueue::Submit(std::function<void(Database&)> change, std::int64_t user,
                        std::function<void(Database&)> closing) {
  auto job = std::make_shared<Job>();
  job->change = std::move(change);
  job->closing = std::move(closing);
  job->user = user;
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(job);
  }
  wake_.notify_one();
  job->done.acquire();
  if (job->error) std::rethrow_exception(job->error);
}

void WriteQueue::Serve(std::unique_ptr<Database>& db) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    std::deque<std::shared_ptr<Job>> batch;
    while (!waiting_.empty() && batch.size() < kMaxBatch) {
      batch.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
    }
    lock.unlock();
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a->user < b->user; });
    RunBatch(db, batch);
    for (auto& job : batch) job->done.release();
    lock.lock();
  }
}

Database& WriteQueue::Connection(std::unique_ptr<Database>& db) {
  // A lost PostgreSQL connection is opened again for the next batch.
  if (!db || !db->Usable()) {
    db.reset();
    db = OpenForWriting(location_);
  }
  return *db;
}

bool WriteQueue::RunTogether(std::unique_ptr<Database>& connection, std::deque<std::shared_ptr<Job>>& batch) {
  try {
    Database& db = Connection(connection);
    Transaction transaction(db);
    for (auto& job : batch) job->change(db);
    for (auto& job : batch) {
      if (job->closing) job->closing(db);
    }
    transaction.Commit();
    return true;
  } catch (...) {
    return false;
  }
}

void WriteQueue::RunBatch(std::unique_ptr<Database>& connection, std::deque<std::shared_ptr<Job>>& batch) {
  if (batch.size() > 1 && RunTogether(connection, batch)) return;
  for (auto& job : batch) {
    // A change that fails alone runs once more: when another writer committed a conflicting
    // change meanwhile (a repeat of one upload, its key taken), the second run sees it.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        Database& db = Connection(connection);
        Transaction transaction(db);
        job->change(db);
        if (job->closing) job->closing(db);
        transaction.Commit();
        job->error = nullptr;
        break;
      } catch (...) {
        job->error = std::current_exception();
      }
    }
  }
}

}  // namespace tk::service
