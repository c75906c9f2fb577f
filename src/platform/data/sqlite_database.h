#pragma once
// An SQLite database file of the app: WAL journal, numbered migrations, mode 0600, damaged
// files kept aside, writes in transactions.
//
//   static const platform::SqlMigration kSchema[] = {{1, "CREATE TABLE games(...);"}};
//   platform::SqliteOpen opened = platform::SqliteDatabase::Open(DataFolder::File("history.sqlite"), kSchema);
//   if (opened.keptAside) ...;                       // a damaged file was renamed, a new one made
//   SqlFailure failure = opened.database->Transaction([&](SqliteDatabase& db) {
//     auto insert = db.Prepare("INSERT INTO games(name) VALUES(?)");
//     insert.Bind(1, name);
//     return insert.Run();
//   });
//   if (failure == SqlFailure::DiskFull) ...;       // nothing of it was written
//
// Contract:
// - Open creates the file with mode 0600 (an existing one is set to 0600), turns WAL on and
//   applies every migration whose version is above the file's user_version, each in a
//   transaction of its own that also sets user_version, in ascending order.
// - A file that is not a database, fails its integrity check or has a user_version above the
//   last migration is renamed with KeepAside (its -wal and -shm files beside it) and a new
//   database is started; `keptAside` names the renamed file. Only this file is touched.
// - Transaction runs `body` between BEGIN IMMEDIATE and COMMIT; when body returns false or a
//   statement fails, everything it wrote is rolled back. The failure of the first failing
//   statement is what it returns; DiskFull when the disk (or the page limit) is full. A
//   commit runs FilesChanged(), so the web build copies the data folder to lasting storage.
// - Errors are logged as error lines with SQLite's text. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class SqlFailure { None, DiskFull, Damaged, Other };

struct SqlMigration {
  int version;
  const char* sql;
};

class SqliteDatabase;

class SqlStatement {
 public:
  SqlStatement() = default;
  SqlStatement(SqlStatement&& other) noexcept;
  SqlStatement& operator=(SqlStatement&& other) noexcept;
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;
  ~SqlStatement();

  bool Valid() const { return statement_ != nullptr; }
  // Parameters count from 1.
  SqlStatement& Bind(int index, int64_t value);
  SqlStatement& Bind(int index, std::string_view text);
  SqlStatement& BindNull(int index);
  // Steps once: true while a row is there to read. A failure ends the rows and is recorded.
  bool Next();
  // Steps to the end; false on a failure.
  bool Run();
  // Ready to run again with new bindings.
  void Reset();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  friend class SqliteDatabase;
  SqlStatement(SqliteDatabase* owner, sqlite3_stmt* statement) : owner_(owner), statement_(statement) {}

  SqliteDatabase* owner_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

struct SqliteOpen {
  std::unique_ptr<SqliteDatabase> database;  // null when no database could be made at all
  std::optional<std::filesystem::path> keptAside;
};

class SqliteDatabase {
 public:
  static SqliteOpen Open(const std::filesystem::path& file, std::span<const SqlMigration> migrations);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // An invalid statement (logged) when the text does not compile.
  SqlStatement Prepare(std::string_view sql);
  // Runs one or more statements without results.
  bool Execute(std::string_view sql);
  SqlFailure Transaction(const std::function<bool(SqliteDatabase&)>& body);
  int64_t LastInsertId() const;
  int Changes() const;
  int UserVersion();
  const std::filesystem::path& File() const { return file_; }

  // The failure recorded since the last transaction began.
  SqlFailure LastFailure() const { return failure_; }

 private:
  friend class SqlStatement;
  SqliteDatabase(sqlite3* handle, std::filesystem::path file) : handle_(handle), file_(std::move(file)) {}
  void RecordFailure(int code, std::string_view what);
  bool Migrate(std::span<const SqlMigration> migrations);

  sqlite3* handle_;
  std::filesystem::path file_;
  SqlFailure failure_ = SqlFailure::None;
};

}  // namespace platform
