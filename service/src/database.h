// The service's storage connection, behind one interface with two engines (SQLite and
// PostgreSQL). Every statement goes through Prepare() and takes its values as bound parameters,
// never as SQL text. SQL is written once for both engines, with $1, $2, ... placeholders.
//
//   auto statement = db.Prepare("SELECT name FROM users WHERE id = $1 AND email = $2");
//   statement.Bind(user_id, email);
//   if (statement.Step()) name = statement.Text(0);
#pragma once

#include <cstdint>
#include <memory>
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

// One prepared statement of an engine; parameters count from 1, columns from 0.
class StatementEngine {
 public:
  virtual ~StatementEngine() = default;
  virtual void BindInteger(int index, std::int64_t value) = 0;
  virtual void BindText(int index, std::string_view value) = 0;
  virtual void BindBytes(int index, std::span<const unsigned char> value) = 0;
  virtual void BindNull(int index) = 0;
  // Runs the statement (on the first call) and moves to the next row: true while there is one.
  virtual bool Step() = 0;
  // Ready to be bound and run again.
  virtual void Reset() = 0;
  // Runs the statement for its effect alone (or ends a run that Step() began) and leaves it
  // ready again. Inside a write transaction an engine may only send it on: its failure then
  // shows at the transaction's next read of a row or at its commit.
  virtual void Execute() {
    while (Step()) {
    }
    Reset();
  }
  virtual std::int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;
};

class Statement {
 public:
  explicit Statement(std::unique_ptr<StatementEngine> engine) : engine_(std::move(engine)) {}

  // Binds $1, $2, ... in order: integers, texts, optional texts (NULL when empty) and bytes.
  template <typename... Values>
  Statement& Bind(const Values&... values) {
    engine_->Reset();
    int index = 0;
    (BindOne(++index, values), ...);
    return *this;
  }

  // Binds one more value at `index`, after Bind() has started over.
  template <typename Value>
  Statement& BindAt(int index, const Value& value) {
    BindOne(index, value);
    return *this;
  }

  bool Step() { return engine_->Step(); }
  // Runs a statement whose rows are not read, leaving it ready for new values.
  void Run() { engine_->Execute(); }

  std::int64_t Int(int column) const { return engine_->Int(column); }
  std::string Text(int column) const { return engine_->Text(column); }
  std::optional<std::string> OptionalText(int column) const {
    if (engine_->IsNull(column)) return std::nullopt;
    return engine_->Text(column);
  }

 private:
  template <typename Value>
  void BindOne(int index, const Value& value) {
    if constexpr (std::is_integral_v<Value>) {
      engine_->BindInteger(index, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
      value ? engine_->BindText(index, *value) : engine_->BindNull(index);
    } else if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
      engine_->BindText(index, value);
    } else {
      engine_->BindBytes(index, std::span<const unsigned char>(value));
    }
  }

  std::unique_ptr<StatementEngine> engine_;
};

enum class Dialect { kSqlite, kPostgresql };

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect Kind() const = 0;
  virtual Statement Prepare(std::string_view sql) = 0;
  // Runs fixed SQL text without parameters (schema scripts and transaction control).
  virtual void ExecuteScript(const char* sql) = 0;
  // Starts a transaction that will write; Commit() returns once it is durable.
  virtual void BeginWrite() = 0;
  virtual void Commit() { ExecuteScript("COMMIT"); }
  virtual void Rollback() { ExecuteScript("ROLLBACK"); }
  // False once the connection is lost; the pool then opens a new one.
  virtual bool Usable() const { return true; }
};

// Begins a write transaction on construction; rolls back unless Commit() ran.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.BeginWrite(); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

// Where the data lives: a SQLite file, or a PostgreSQL connection string.
struct DatabaseLocation {
  std::string sqlite_file;
  std::string postgresql_url;
};

std::unique_ptr<Database> OpenDatabase(const DatabaseLocation& location);

}  // namespace tk::service
