/*
 * Runs a loop on its own thread and connection that checkpoints the write-ahead log every half
 * second, until the destructor sets the flag, wakes it and joins.
 */
#include "sqlite_checkpointer.h"

#include <chrono>
#include <cstdio>

#include "log_text.h"
#include "sqlite_database.h"

namespace tk::service {

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Serve(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::Serve() {
  try {
    SqliteDatabase db(file_);
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping_; })) {
      // Unlocked during the checkpoint, so that the destructor can set stopping_ meanwhile; the
      // wait checks the flag before it sleeps, so a missed notify does no harm.
      lock.unlock();
      db.ExecuteScript("PRAGMA wal_checkpoint(PASSIVE)");
      lock.lock();
    }
  } catch (const std::exception& failure) {
    // The log then grows until the service stops, when SQLite copies it back.
    std::fprintf(stderr, "error in the log checkpoints: %s\n", EscapeForLog(failure.what()).c_str());
  }
}

}  // namespace tk::service
