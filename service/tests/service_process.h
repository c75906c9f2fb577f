// Runs the real tallykeep-service executable on 127.0.0.1 with a free port chosen by the
// system, in a data folder of the test's choosing, and talks to it over HTTP.
//
//   TempDir data;
//   ServiceProcess service(data.Path());
//   auto client = service.Client();
//   auto reply = client.Get("/profile.json");
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tk::service::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The PostgreSQL database that belongs to the data folder: the URL in its file "database-url"
// (several instances share a database through it), or when the tests run on PostgreSQL, a new
// database of the shared cluster, remembered there so that a restart finds the same data.
std::optional<std::string> TestDatabaseUrl(const std::filesystem::path& data_dir);

class ServiceProcess {
 public:
  // Starts the service and waits for its "listening on" line. Its stderr goes to service.log
  // in the data folder. On PostgreSQL (TK_TEST_ENGINE=postgresql) it keeps its data in the
  // folder's database of the shared test cluster.
  // `options` go on the command line after the data folder's.
  explicit ServiceProcess(const std::filesystem::path& data_dir, const std::string& listen = "127.0.0.1:0",
                          const std::vector<std::string>& options = {});
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;
  ~ServiceProcess();

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  httplib::Client Client() const;
  // Sends SIGTERM and gives the exit status (0 for a clean stop).
  int Stop();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace tk::service::testing
