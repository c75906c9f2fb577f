// The server engine: one libpq connection to a PostgreSQL database. Each distinct SQL text is
// prepared once per connection and run with its parameters sent apart from it (texts as text,
// bytes in binary), so no value ever becomes SQL.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "database.h"

namespace tk::service {

class PostgresDatabase final : public Database {
 public:
  // `url` is a libpq connection string (postgresql://...); it is never written to the log,
  // since it may carry a password.
  explicit PostgresDatabase(const std::string& url);
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;
  ~PostgresDatabase() override;

  Dialect Kind() const override { return Dialect::kPostgresql; }
  Statement Prepare(std::string_view sql) override;
  void ExecuteScript(const char* sql) override;
  void BeginWrite() override { ExecuteScript("BEGIN"); }
  bool Usable() const override { return PQstatus(connection_) == CONNECTION_OK; }

 private:
  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

}  // namespace tk::service
