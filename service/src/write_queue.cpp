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
      db_(OpenForWriting(location_)),
      checkpointer_(location_.postgresql_url.empty() ? std::make_unique<SqliteCheckpointer>(location_.sqlite_file)
                                                     : nullptr),
      writer_([this] { Serve(); }) {}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void WriteQueue::Submit(std::function<void(Database&)> change, std::int64_t user,
                        std::function<void(Database&)> closing) {
  auto job = std::make_shared<Job>();
  job->change = std::move(change);
  job->closing = std::move(closing);
  job->user = user;
  std::unique_lock lock(mutex_);
  waiting_.push_back(job);
  wake_.notify_one();
  finished_.wait(lock, [&] { return job->done; });
  if (job->error) std::rethrow_exception(job->error);
}

void WriteQueue::Serve() {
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
    RunBatch(batch);
    lock.lock();
    for (auto& job : batch) job->done = true;
    finished_.notify_all();
  }
}

Database& WriteQueue::Connection() {
  // A lost PostgreSQL connection is opened again for the next batch.
  if (!db_ || !db_->Usable()) {
    db_.reset();
    db_ = OpenForWriting(location_);
  }
  return *db_;
}

bool WriteQueue::RunTogether(std::deque<std::shared_ptr<Job>>& batch) {
  try {
    Database& db = Connection();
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

void WriteQueue::RunBatch(std::deque<std::shared_ptr<Job>>& batch) {
  if (batch.size() > 1 && RunTogether(batch)) return;
  for (auto& job : batch) {
    try {
      Database& db = Connection();
      Transaction transaction(db);
      job->change(db);
      if (job->closing) job->closing(db);
      transaction.Commit();
    } catch (...) {
      job->error = std::current_exception();
    }
  }
}

}  // namespace tk::service
