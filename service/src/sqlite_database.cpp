/*
 * Implements the database interface on one SQLite connection and throws DatabaseError when
 * opening, preparing, binding or stepping fails. Prepare takes an idle compiled statement from the
 * cache, or compiles one, and lends it to a SqliteStatement, whose destructor puts it back.
 * Statements must therefore be destroyed before their connection, whose destructor finalizes only
 * what lies in the cache.
 */
#include "sqlite_database.h"

namespace tk::service {
namespace {

// sqlite3_errmsg describes the connection's latest call, so this has to run before any other call
// on db.
[[noreturn]] void Fail(sqlite3* db, int code) {
  throw DatabaseError(std::string(sqlite3_errstr(code)) + ": " + sqlite3_errmsg(db));
}

// SQLite numbers parameters ?1, ?2; the shared SQL writes them $1, $2.
std::string WithSqlitePlaceholders(std::string_view sql) {
  std::string text(sql);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '$' && text[i + 1] >= '0' && text[i + 1] <= '9') text[i] = '?';
  }
  return text;
}

// A compiled statement borrowed from its connection's cache and given back when done with.
class SqliteStatement final : public StatementEngine {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement, std::vector<sqlite3_stmt*>& idle)
      : db_(db), statement_(statement), idle_(idle) {}
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement() override {
    // Reset ends the statement's read of the database before it waits in the cache.
    sqlite3_reset(statement_);
    // A reset keeps the bound values; without this the next borrower would inherit them for any
    // parameter it leaves unbound.
    sqlite3_clear_bindings(statement_);
    idle_.push_back(statement_);
  }

  void BindInteger(int index, std::int64_t value) override { Check(sqlite3_bind_int64(statement_, index, value)); }
  void BindText(int index, std::string_view value) override {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before
    // Step().
    Check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  void BindBytes(int index, std::span<const unsigned char> value) override {
    Check(sqlite3_bind_blob64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT));
  }
  void BindNull(int index) override { Check(sqlite3_bind_null(statement_, index)); }

  bool Step() override {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    Fail(db_, code);
  }
  // The result is ignored because sqlite3_reset only repeats the error of the last step, which
  // Step() has already thrown.
  void Reset() override { sqlite3_reset(statement_); }

  std::int64_t Int(int column) const override { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) const override {
    // The text is fetched before its length, since fetching may convert the value and change the
    // byte count. NULL comes out as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  bool IsNull(int column) const override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

 private:
  void Check(int code) const {
    if (code != SQLITE_OK) Fail(db_, code);
  }

  sqlite3* db_;
  sqlite3_stmt* statement_;
  std::vector<sqlite3_stmt*>& idle_;
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  const int code =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed; the
    // message is copied first.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  try {
    ExecuteScript("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
  } catch (...) {
    // The destructor does not run when the constructor throws.
    sqlite3_close(db_);
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() {
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto& [sql, statements] : cache_) {
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

Statement SqliteDatabase::Prepare(std::string_view sql) {
  // The statement keeps this reference; an unordered_map leaves its elements in place when it
  // grows, so it stays valid as other texts are added.
  std::vector<sqlite3_stmt*>& idle = cache_[std::string(sql)];
  sqlite3_stmt* statement = nullptr;
  if (!idle.empty()) {
    // The list can hold several statements of one text: a second Prepare() while the first is in
    // use compiles its own, and both come back here.
    statement = idle.back();
    idle.pop_back();
  } else {
    const std::string text = WithSqlitePlaceholders(sql);
    const int code = sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &statement, nullptr);
    if (code != SQLITE_OK) Fail(db_, code);
  }
  return Statement(std::make_unique<SqliteStatement>(db_, statement, idle));
}

void SqliteDatabase::ExecuteScript(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(db_, code);
}

}  // namespace tk::service
