// A thin RAII layer over one SQLite connection. Every statement goes through Prepare() and
// takes its values as bound parameters, never as SQL text.
//
//   auto statement = db.Prepare("SELECT name FROM users WHERE id = ?1 AND email = ?2");
//   statement.Bind(user_id, email);
//   if (statement.Step()) name = statement.Text(0);
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace tk::service {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  // Binds ?1, ?2, ... in order: integers, texts, optional texts (NULL when empty) and bytes.
  template <typename... Values>
  Statement& Bind(const Values&... values) {
    int index = 0;
    (BindOne(++index, values), ...);
    return *this;
  }

  // Runs the statement one step: true while it yields a row.
  bool Step();
  // Runs a statement that yields no rows, leaving it ready for new values.
  void Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::optional<std::string> OptionalText(int column) const;

 private:
  template <typename Value>
  void BindOne(int index, const Value& value) {
    if constexpr (std::is_integral_v<Value>) {
      BindInteger(index, value);
    } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
      value ? BindText(index, *value) : BindNull(index);
    } else if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
      BindText(index, value);
    } else {
      BindBytes(index, std::span<const unsigned char>(value));
    }
  }
  void BindInteger(int index, std::int64_t value);
  void BindText(int index, std::string_view value);
  void BindBytes(int index, std::span<const unsigned char> value);
  void BindNull(int index);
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
// Write transactions of the process take turns on a mutex before SQLite's own lock: waiting
// for that lock means sleeping in its busy handler, and with a few dozen uploads at once
// the sleeps grew to seconds and some ran out into "database is locked".
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit();

 private:
  std::unique_lock<std::mutex> turn_;
  Database& db_;
  bool done_ = false;
};

}  // namespace tk::service
