// Copies SQLite's write-ahead log back into the database file on a thread of its own. Left to
// SQLite, the commit that passes 1,000 pages of log runs the checkpoint itself, with a sync of
// the database file: the writer, and every upload waiting on its batch, stalled for it. The
// writer's connection turns that off (PRAGMA wal_autocheckpoint = 0) and this thread runs a
// passive checkpoint, which never blocks the writer or a reader, twice a second.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tk::service {

class SqliteCheckpointer {
 public:
  explicit SqliteCheckpointer(std::filesystem::path file);
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;
  ~SqliteCheckpointer();

 private:
  void Serve();

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tk::service
