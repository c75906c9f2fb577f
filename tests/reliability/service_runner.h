#pragma once
// The real tallykeep-service for reliability tests: started on 127.0.0.1 with a port the system
// picks, on a data folder that outlives it, so a test can kill it (SIGKILL) and start it again
// on the same data. Its stderr (the request log) goes to a file the test can read.
//
//   ServiceRunner service(folder);
//   httplib::Client client = service.Client();
//   service.Kill();  service.Start();               // same folder, a new port
#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace reliability {

class ServiceRunner {
 public:
  explicit ServiceRunner(std::filesystem::path dataFolder);
  ~ServiceRunner();
  ServiceRunner(const ServiceRunner&) = delete;
  ServiceRunner& operator=(const ServiceRunner&) = delete;

  // Starts the service and waits for its "listening on" line; throws when it does not start.
  void Start();
  // SIGKILL: no clean shutdown of any kind.
  void Kill();
  // SIGTERM; gives the exit status.
  int Stop();
  bool Running() const { return pid_ > 0; }

  int Port() const { return port_; }
  httplib::Client Client() const;
  std::filesystem::path Database() const { return folder_ / "tallykeep.sqlite3"; }
  // Everything the service wrote to stderr over all its runs.
  std::string Log() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace reliability
