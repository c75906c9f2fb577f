#include "database.h"

#include <utility>

namespace tk::service {
namespace {

[[noreturn]] void Fail(sqlite3* db, int code) {
  throw DatabaseError(std::string(sqlite3_errstr(code)) + ": " + sqlite3_errmsg(db));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (code != SQLITE_OK) Fail(db, code);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Check(int code) const {
  if (code != SQLITE_OK) Fail(db_, code);
}

void Statement::BindInteger(int index, std::int64_t value) { Check(sqlite3_bind_int64(statement_, index, value)); }

void Statement::BindText(int index, std::string_view value) {
  Check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::BindBytes(int index, std::span<const unsigned char> value) {
  Check(sqlite3_bind_blob64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT));
}

void Statement::BindNull(int index) { Check(sqlite3_bind_null(statement_, index)); }

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Fail(db_, code);
}

void Statement::Run() {
  while (Step()) {
  }
  // Ready to be bound and run again.
  sqlite3_reset(statement_);
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::optional<std::string> Statement::OptionalText(int column) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  return Text(column);
}

Database::Database(const std::filesystem::path& file) {
  const int code =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  try {
    ExecuteScript("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

Database::~Database() { sqlite3_close(db_); }

Statement Database::Prepare(std::string_view sql) { return Statement(db_, sql); }

void Database::ExecuteScript(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(db_, code);
}

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

namespace {

std::mutex& WriterTurn() {
  static std::mutex turn;
  return turn;
}

}  // namespace

Transaction::Transaction(Database& db) : turn_(WriterTurn()), db_(db) { db_.ExecuteScript("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) {
    try {
      db_.ExecuteScript("ROLLBACK");
    } catch (const DatabaseError&) {
      // The connection already rolled back on its own (for instance after a full disk).
    }
  }
}

void Transaction::Commit() {
  db_.ExecuteScript("COMMIT");
  done_ = true;
}

}  // namespace tk::service
