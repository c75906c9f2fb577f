// The server engine: one libpq connection to a PostgreSQL database. Each distinct SQL text is
// prepared once per connection and run with its parameters sent apart from it (texts as text,
// bytes in binary), so no value ever becomes SQL.
//
// A write transaction runs in libpq's pipeline mode: statements whose rows nobody reads (the
// inserts of an upload, the closing updates) are sent without waiting for their outcome, which
// is read back with the next statement that returns rows or with the commit. A batch of uploads
// then costs about one round trip per upload instead of one per statement.
#pragma once

#include <libpq-fe.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "database.h"

namespace tk::service {

struct PostgresResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using PostgresResult = std::unique_ptr<PGresult, PostgresResultDeleter>;

// The values of one run of a prepared statement, as libpq takes them.
struct PostgresParameters {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
};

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
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;
  bool Usable() const override {
    return PQstatus(connection_) == CONNECTION_OK && PQpipelineStatus(connection_) == PQ_PIPELINE_OFF;
  }

  // Runs prepared statement `name` and gives its rows, after reading back what was sent before it.
  PostgresResult Query(const std::string& name, const PostgresParameters& parameters);
  // Runs prepared statement `name` for its effect: only sent, inside a write transaction.
  void Send(const std::string& name, const PostgresParameters& parameters);

 private:
  bool Pipelining() const { return PQpipelineStatus(connection_) != PQ_PIPELINE_OFF; }
  void SendPrepared(const std::string& name, const PostgresParameters& parameters);
  // Reads the outcome of everything sent, in order; gives the last one's result and throws
  // the first failure once all are read.
  PostgresResult ReadBack();
  // Sends a sync, reads everything up to it and leaves pipeline mode; throws the first failure.
  void EndPipeline();

  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
  std::size_t names_ = 0;
  // Sent and not yet read back: the SQL text for a statement being prepared (forgotten if
  // that fails), empty for anything else.
  std::deque<std::string> sent_;
};

}  // namespace tk::service
