// What the protection tests need beside the service: a service on a clock the test sets,
// raw connections from a chosen loopback address, and row counts read from the database.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "postgres_cluster.h"
#include "service_api.h"
#include "service_process.h"

namespace tk::service::testing {

// A service whose clock is a file the test writes (seconds since the epoch).
class ClockedService {
 public:
  explicit ClockedService(std::int64_t start) {
    Set(start);
    Start();
  }
  void Set(std::int64_t seconds) {
    now_ = seconds;
    std::ofstream(clock_file_) << seconds;
  }
  void Advance(std::int64_t seconds) { Set(now_ + seconds); }
  void Restart() {
    service_.reset();
    Start();
  }
  ServiceApi Api() const { return ServiceApi(service_->Client()); }
  httplib::Client Client() const { return service_->Client(); }
  const std::filesystem::path& Data() const { return data_.Path(); }

 private:
  void Start() {
    // Only the child takes the setting; the other tests of this process keep the real clock.
    setenv("TK_SERVICE_FAKE_CLOCK_FILE", clock_file_.c_str(), 1);
    service_.emplace(data_.Path());
    unsetenv("TK_SERVICE_FAKE_CLOCK_FILE");
  }

  TempDir data_;
  std::filesystem::path clock_file_ = data_.Path() / "clock";
  std::int64_t now_ = 0;
  std::optional<ServiceProcess> service_;
};

// Rows of `table` in the service's database, on either engine.
inline long long CountRows(const std::filesystem::path& data_dir, const std::string& table) {
  const std::string sql = "SELECT count(*) FROM " + table;
  if (const auto url = TestDatabaseUrl(data_dir)) return PostgresCluster::QueryNumber(*url, sql);
  sqlite3* db = nullptr;
  sqlite3_open_v2((data_dir / "tallykeep.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  const long long count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

// A TCP connection to 127.0.0.1:port made from `from` (any 127.x.y.z address). A narrow one
// has small segments and a small receive buffer, so that the service's socket holds only a
// few kilobytes of a reply the client does not read.
int ConnectFrom(const std::string& from, int port, bool narrow = false);

// A client's connection from `from`, over plain TCP or over TLS (handshake done, the test's
// own certificate taken as it is).
class TestConnection {
 public:
  TestConnection(const std::string& from, int port, bool tls, bool narrow = false);
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;
  ~TestConnection();
  // False when the connection could not be made (or its handshake failed).
  bool Open() const { return fd_ >= 0 && (!tls_ || session_); }
  bool Send(std::string_view bytes);
  // The service answered or closed the connection.
  bool Cut() const;
  // The service reset the connection.
  bool Reset() const;
  // The status line of the reply (0 if none came).
  int ReplyStatus();
  // How many bytes came before the service closed the connection.
  std::size_t BytesUntilClosed();

 private:
  // What came until the service closed the connection, or only up to a first line.
  std::string Receive(bool until_closed);

  int fd_ = -1;
  bool tls_ = false;
  struct ssl_st* session_ = nullptr;
};

// Sends a whole request on a new connection from `from` and gives the reply's status (0 if none).
int StatusOfRequestFrom(const std::string& from, int port, const std::string& request, bool tls = false);

// A self-signed certificate and its key for 127.0.0.1, as PEM files in `folder`.
struct TestCertificate {
  std::filesystem::path certificate;
  std::filesystem::path key;
};
TestCertificate WriteTestCertificate(const std::filesystem::path& folder);

}  // namespace tk::service::testing
