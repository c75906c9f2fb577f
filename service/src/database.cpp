#include "database.h"

#include "postgres_database.h"
#include "sqlite_database.h"

namespace tk::service {

Transaction::~Transaction() {
  if (done_) return;
  try {
    db_.Rollback();
  } catch (const DatabaseError&) {
    // The transaction already ended on its own (a full disk, a lost connection).
  }
}

void Transaction::Commit() {
  db_.Commit();
  done_ = true;
}

std::unique_ptr<Database> OpenDatabase(const DatabaseLocation& location) {
  if (!location.postgresql_url.empty()) return std::make_unique<PostgresDatabase>(location.postgresql_url);
  return std::make_unique<SqliteDatabase>(location.sqlite_file);
}

}  // namespace tk::service
