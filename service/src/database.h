// A thin RAII layer over one SQLite connection. Every statement goes through Prepare() and
// takes its values as bound parameters, never as SQL text.
//
//   auto statement = db.Prepare("SELECT name FROM users WHERE id = ?1");
//   statement.Bind(1, user_id);
//   if (statement.Step()) name = statement.Text(0);
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tk::service {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A UNIQUE, PRIMARY KEY or FOREIGN KEY rule refused a write.
class ConstraintError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  // Parameters are numbered from 1, as in "?1".
  void Bind(int index, std::int64_t value);
  void Bind(int index, std::string_view value);
  void BindBlob(int index, std::span<const unsigned char> value);
  // NULL when there is no value.
  void BindNullable(int index, const std::optional<std::string>& value);

  // Runs the statement one step: true while it yields a row.
  bool Step();
  // Runs a statement that yields no rows, leaving it ready for new values.
  void Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::optional<std::string> OptionalText(int column) const;

 private:
  void Check(int code) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  // Opens (or creates) the file in WAL mode with foreign keys on and a busy time-out, so that
  // connections on other threads wait for a writer instead of failing.
  explicit Database(const std::filesystem::path& file);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  Statement Prepare(std::string_view sql);
  // Runs fixed SQL text without parameters (schema scripts and pragmas).
  void ExecuteScript(const char* sql);
  std::int64_t LastInsertId() const;

 private:
  sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE on construction; rolls back unless Commit() ran.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace tk::service
