// The embedded engine: one SQLite connection to the service's file, in WAL mode with foreign
// keys on and a busy time-out, so that readers on other threads wait for the writer instead of
// failing. Each statement text is compiled once and kept for the next Prepare() of that text
// (compiling an upload's multi-row inserts cost the writer more than running them).
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "database.h"

namespace tk::service {

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(const std::filesystem::path& file);
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase() override;

  Dialect Kind() const override { return Dialect::kSqlite; }
  Statement Prepare(std::string_view sql) override;
  void ExecuteScript(const char* sql) override;
  void BeginWrite() override { ExecuteScript("BEGIN IMMEDIATE"); }

 private:
  sqlite3* db_ = nullptr;
  // Compiled statements not in use, by their text as written for both engines.
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> cache_;
};

}  // namespace tk::service
