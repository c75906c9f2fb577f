// tallykeep-service: the reference web service of the Tallykeep app. Prints one line
// "listening on HOST:PORT" to stdout once it accepts connections, logs requests to stderr, and
// stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "command_line.h"
#include "connection_pool.h"
#include "credentials.h"
#include "maintenance.h"
#include "service_context.h"
#include "service_server.h"
#include "version.h"
#include "write_queue.h"

namespace {

// Readers at once; more request threads wait for a connection. A PostgreSQL server admits a
// hundred connections by default, shared by every instance; SQLite's cost only their page
// caches, and with 24 of them 200 clients on one instance queued for a connection.
constexpr std::size_t kPostgresReadConnections = 24;
constexpr std::size_t kSqliteReadConnections = 96;

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

// The data folder is the service's alone: 0700, and every file made in it 0600 (the umask
// covers SQLite's -wal and -shm files too); files of an earlier start are narrowed as well.
void KeepPrivate(const std::filesystem::path& folder, const std::string& database_file) {
  namespace fs = std::filesystem;
  umask(077);
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code missing;
    fs::permissions(database_file + suffix, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, missing);
  }
}

int Serve(const tk::service::CommandLine& options) {
  using namespace tk::service;
  InitCredentials();
  const DatabaseLocation location{(options.data_dir / "tallykeep.sqlite3").string(), options.database_url};
  KeepPrivate(options.data_dir, location.sqlite_file);
  ConnectionPool reads(location,
                       location.postgresql_url.empty() ? kSqliteReadConnections : kPostgresReadConnections);
  WriteQueue writes(location);
  Maintenance maintenance(writes);
  ServiceContext context(reads, writes, options.data_dir);
  context.trusted_proxy = options.trusted_proxy;
  ServiceServer server(context, options.tls);
  if (!options.web_dir.empty()) server.ServeWebApp(options.web_dir);
  server.Bind(options.listen);
  std::printf("listening on %s\n", context.listen_address.c_str());
  std::fflush(stdout);

  // Every thread started from here on inherits the blocked signals; only this one takes them.
  const sigset_t signals = StopSignals();
  std::atomic<bool> done = false;
  std::thread watcher([&] {
    int signal_number = 0;
    sigwait(&signals, &signal_number);
    if (!done) {
      std::fprintf(stderr, "stopping on signal %d\n", signal_number);
      server.Stop();
    }
  });
  const bool ok = server.Run();
  done = true;
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  std::fprintf(stderr, "stopped\n");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = tk::service::ParseCommandLine({argv, static_cast<std::size_t>(argc)}, error);
  if (!options) {
    const bool asked_for_help = error == tk::service::kUsage;
    std::fputs(error.c_str(), asked_for_help ? stdout : stderr);
    return asked_for_help ? 0 : 2;
  }
  if (options->show_version) {
    std::printf("tallykeep-service %s\n", build_info::kVersion);
    return 0;
  }
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    return Serve(*options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tallykeep-service: %s\n", failure.what());
    return 1;
  }
}
