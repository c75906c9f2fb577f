// A throwaway PostgreSQL cluster for tests: initdb into a temporary folder, the server run as
// an unprivileged user (as the superuser: the system's "postgres" user, or a system user made
// for it), reachable only through a Unix socket in that folder, removed with everything when
// stopped. One cluster serves a whole test executable; each test takes a fresh database in it.
//
//   PostgresCluster cluster;                       // throws PostgresUnavailable
//   std::string url = cluster.NewDatabase();       // postgresql:///tk_1?host=/tmp/...
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tk::service::testing {

class PostgresUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PostgresCluster {
 public:
  PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;
  ~PostgresCluster();

  // Creates an empty database and gives its connection string.
  std::string NewDatabase();
  // Runs SQL text on the database of `url`; throws on failure.
  static void Execute(const std::string& url, const std::string& sql);
  // The number in the first column of the first row of a query.
  static long long QueryNumber(const std::string& url, const std::string& sql);

 private:
  std::string UrlOf(const std::string& database) const;

  std::filesystem::path folder_;
  pid_t server_ = -1;
  int databases_ = 0;
};

// The test executable's engine: PostgreSQL when TK_TEST_ENGINE=postgresql, else SQLite.
bool TestingOnPostgres();
// The shared cluster of this executable, started on first use.
PostgresCluster& SharedCluster();

}  // namespace tk::service::testing
