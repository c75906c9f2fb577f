/*
 * Opens an SQLite file, brings its schema up to date and runs statements on it. Open makes the
 * file private, checks its health and, when it is damaged, renames it and tries once more with a
 * new one before Migrate runs. Failures go through RecordFailure, which keeps the first in
 * failure_; Transaction clears that field, runs the body and commits if it is still None.
 * Statements point back to their database for this, so they must not be stepped after it is
 * destroyed.
 */
#include "platform/data/sqlite_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/core/log.h"
#include "platform/data/files.h"

namespace platform {
namespace {

const char* const kCompanionSuffixes[] = {"-wal", "-shm"};

// The file and its WAL companions readable by the user only, before SQLite opens them.
bool MakePrivate(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  for (const char* suffix : kCompanionSuffixes) ::chmod((file.string() + suffix).c_str(), 0600);
  return ok;
}

// Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
SqlFailure FailureOf(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL: return SqlFailure::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return SqlFailure::Damaged;
    default: return SqlFailure::Other;
  }
}

// Damaged lets Open replace the file; Unusable leaves it in place, since a lock or an I/O error
// doesn't show that its contents are bad.
enum class Health { Good, Damaged, Unusable };

sqlite3* OpenHandle(const std::filesystem::path& file) {
  if (!MakePrivate(file)) {
    Log::Error("Couldn't create the database " + file.string());
    return nullptr;
  }
  sqlite3* handle = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    Log::Error("Couldn't open the database " + file.string() + ": " + sqlite3_errstr(code));
    sqlite3_close(handle);
    return nullptr;
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, 2000);
  return handle;
}

// One text result of a pragma; nullopt with the failure code when it fails.
std::optional<std::string> PragmaText(sqlite3* handle, const char* sql, int& code) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
  std::optional<std::string> text;
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(statement, 0);
      text = value ? reinterpret_cast<const char*>(value) : "";
      code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
      text = "";
      code = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return text;
}

Health Check(sqlite3* handle, int newestVersion) {
  int code = SQLITE_OK;
  auto mode = PragmaText(handle, "PRAGMA journal_mode=WAL", code);
  if (!mode) return FailureOf(code) == SqlFailure::Damaged ? Health::Damaged : Health::Unusable;
  auto verdict = PragmaText(handle, "PRAGMA quick_check", code);
  if (!verdict) return FailureOf(code) == SqlFailure::Damaged ? Health::Damaged : Health::Unusable;
  if (*verdict != "ok") return Health::Damaged;
  auto version = PragmaText(handle, "PRAGMA user_version", code);
  if (!version) return Health::Unusable;
  return std::stoi(*version) > newestVersion ? Health::Damaged : Health::Good;
}

// The companions move too, so that changes still in the -wal stay with the old database and don't
// meet the new one. The handle must be closed by now.
std::optional<std::filesystem::path> KeepAsideWithCompanions(const std::filesystem::path& file) {
  auto aside = KeepAside(file);
  if (!aside) return std::nullopt;
  for (const char* suffix : kCompanionSuffixes) {
    std::string companion = file.string() + suffix;
    if (FileExists(companion)) ::rename(companion.c_str(), (aside->string() + suffix).c_str());
  }
  return aside;
}

}  // namespace

SqlStatement::SqlStatement(SqlStatement&& other) noexcept : owner_(other.owner_), statement_(other.statement_) {
  other.statement_ = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    owner_ = other.owner_;
    statement_ = other.statement_;
    other.statement_ = nullptr;
  }
  return *this;
}

SqlStatement::~SqlStatement() { sqlite3_finalize(statement_); }

// Binding on an invalid statement does nothing, so a chain after a failed Prepare can go on and
// Run then gives false.
SqlStatement& SqlStatement::Bind(int index, int64_t value) {
  if (statement_) sqlite3_bind_int64(statement_, index, value);
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the
  // statement runs.
  if (statement_) sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqlStatement& SqlStatement::BindNull(int index) {
  if (statement_) sqlite3_bind_null(statement_, index);
  return *this;
}

bool SqlStatement::Next() {
  if (!statement_) return false;
  int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) owner_->RecordFailure(code, sqlite3_sql(statement_));
  return false;
}

bool SqlStatement::Run() {
  if (!statement_) return false;
  int code;
  while ((code = sqlite3_step(statement_)) == SQLITE_ROW) {
  }
  if (code == SQLITE_DONE) {
    // A change outside a transaction is on the disk now; a transaction's, at its commit.
    if (!sqlite3_stmt_readonly(statement_) && sqlite3_get_autocommit(sqlite3_db_handle(statement_))) FilesChanged();
    return true;
  }
  owner_->RecordFailure(code, sqlite3_sql(statement_));
  return false;
}

void SqlStatement::Reset() {
  if (!statement_) return;
  // sqlite3_reset keeps the bindings, so they are cleared separately; a parameter not bound again
  // is then NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// Columns count from 0, unlike the parameters of Bind, and the readers don't check for an invalid
// statement: use them after Next returned true.
int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqlStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  if (!text) return {};
  // The length is asked for after the text, because sqlite3_column_text may convert the value
  // first; passing it keeps zero bytes inside the text.
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

SqliteOpen SqliteDatabase::Open(const std::filesystem::path& file, std::span<const SqlMigration> migrations) {
  // Takes the last entry as the newest, so the list must be in ascending order.
  const int newest = migrations.empty() ? 0 : migrations.back().version;
  SqliteOpen result;
  sqlite3* handle = OpenHandle(file);
  if (!handle) return result;
  Health health = Check(handle, newest);
  if (health != Health::Good) {
    sqlite3_close(handle);
    if (health == Health::Unusable) {
      Log::Error("Couldn't read the database " + file.string());
      return result;
    }
    result.keptAside = KeepAsideWithCompanions(file);
    // Without the rename the damaged file is still in place, and a second open would meet it
    // again.
    if (!result.keptAside) return result;
    Log::Error("The database " + file.string() + " was damaged; kept aside as " + result.keptAside->string());
    handle = OpenHandle(file);
    if (!handle || Check(handle, newest) != Health::Good) {
      sqlite3_close(handle);
      return result;
    }
  }
  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(handle, file));
  if (database->Migrate(migrations)) result.database = std::move(database);
  return result;
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(handle_); }

// With migrations 1, 2 and 3 and a file at 1, the last two run. If 3 fails, the file stays at 2
// and the next Open resumes from there, because the number commits together with the schema
// change.
bool SqliteDatabase::Migrate(std::span<const SqlMigration> migrations) {
  const int current = UserVersion();
  for (const SqlMigration& migration : migrations) {
    if (migration.version <= current) continue;
    SqlFailure failure = Transaction([&](SqliteDatabase& db) {
      return db.Execute(migration.sql) && db.Execute("PRAGMA user_version=" + std::to_string(migration.version));
    });
    if (failure != SqlFailure::None) return false;
  }
  return true;
}

SqlStatement SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) {
    RecordFailure(code, sql);
    return {};
  }
  return SqlStatement(this, statement);
}

bool SqliteDatabase::Execute(std::string_view sql) {
  int code = sqlite3_exec(handle_, std::string(sql).c_str(), nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  RecordFailure(code, sql);
  return false;
}

SqlFailure SqliteDatabase::Transaction(const std::function<bool(SqliteDatabase&)>& body) {
  failure_ = SqlFailure::None;
  // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not halfway
  // through the body. A nested call fails here too, and the failure it records makes the outer
  // transaction roll back.
  if (!Execute("BEGIN IMMEDIATE")) return failure_;
  bool ok = false;
  try {
    ok = body(*this) && failure_ == SqlFailure::None;
  } catch (...) {
    Execute("ROLLBACK");
    throw;
  }
  if (ok && Execute("COMMIT")) {
    FilesChanged();  // the web build copies the data folder to lasting storage
    return SqlFailure::None;
  }
  const SqlFailure failure = failure_ == SqlFailure::None ? SqlFailure::Other : failure_;
  // After some failures (a full disk among them) SQLite has already rolled back.
  if (!sqlite3_get_autocommit(handle_)) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
  // Makes LastFailure agree with the returned value, also when the body returned false and no
  // statement had failed.
  failure_ = failure;
  return failure;
}

int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(handle_); }

// Counts the rows of the latest INSERT, UPDATE or DELETE, so read it before running another.
int SqliteDatabase::Changes() const { return sqlite3_changes(handle_); }

int SqliteDatabase::UserVersion() {
  auto statement = Prepare("PRAGMA user_version");
  return statement.Next() ? static_cast<int>(statement.Int(0)) : 0;
}

// The first failure is kept: DiskFull stays even if a later statement fails with Other.
// sqlite3_errmsg describes the latest call on the handle, so record a failure before making
// another call.
void SqliteDatabase::RecordFailure(int code, std::string_view what) {
  if (failure_ == SqlFailure::None) failure_ = FailureOf(code);
  Log::Error("Database " + file_.filename().string() + ": " + sqlite3_errmsg(handle_) + " (" + std::string(what.substr(0, 80)) + ")");
}

}  // namespace platform
