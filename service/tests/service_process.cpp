/*
 * Runs the service as a child process on a data folder and learns its port from the first line it
 * prints. The constructor returns only once that port is known, so Client() can be used straight
 * away. Stop ends the child and gives its exit code, and the destructor calls it if nobody has.
 */
#include "service_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "postgres_cluster.h"

namespace tk::service::testing {
namespace {

// Only a guard against a service that never starts; no test measures time.
constexpr int kStartGuardMilliseconds = 30000;

// Reads byte by byte to stop right at the newline. The time limit holds for each byte, and a child
// that has exited makes read return 0, which throws as well.
std::string ReadFirstLine(int fd) {
  std::string line;
  char c = 0;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kStartGuardMilliseconds) != 1 || read(fd, &c, 1) != 1) {
      throw std::runtime_error("the service ended or said nothing; see service.log");
    }
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

std::optional<std::string> TestDatabaseUrl(const std::filesystem::path& data_dir) {
  const std::filesystem::path file = data_dir / "database-url";
  std::string url;
  // The file ties the folder to its database: a service restarted there, or a test counting rows,
  // gets the same one instead of a new empty one.
  if (std::ifstream(file) >> url) return url;
  if (!TestingOnPostgres()) return std::nullopt;
  url = SharedCluster().NewDatabase();
  std::ofstream(file) << url;
  return url;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tk-service-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ServiceProcess::ServiceProcess(const std::filesystem::path& data_dir, const std::string& listen,
                               const std::vector<std::string>& options) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string data = data_dir.string();
  const std::string log = (data_dir / "service.log").string();
  std::vector<std::string> arguments = {TK_SERVICE_EXE, "--listen", listen, "--data-dir", data};
  if (const auto url = TestDatabaseUrl(data_dir)) arguments.insert(arguments.end(), {"--database", *url});
  arguments.insert(arguments.end(), options.begin(), options.end());
  // These pointers lead into the strings of `arguments`, so they are taken only when that list is
  // complete.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    // Appending keeps the log of an earlier run in the same folder.
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log_fd >= 0) dup2(log_fd, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execv(TK_SERVICE_EXE, argv.data());
    _exit(127);
  }
  // While the parent held this end open, reading would not notice that the child had died.
  close(out[1]);
  try {
    const std::string line = ReadFirstLine(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected first line: " + line);
    port_ = std::stoi(line.substr(prefix.size()));
  } catch (...) {
    close(out[0]);
    // No destructor runs for an object whose constructor throws, so the child is ended here.
    Stop();
    throw;
  }
  close(out[0]);
}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) Stop();
}

httplib::Client ServiceProcess::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_keep_alive(false);
  return client;
}

int ServiceProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  // A second Stop now gives -1, and no signal goes to a process that has since been given the same
  // id.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tk::service::testing
