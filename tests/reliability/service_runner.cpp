/*
 * Runs the service as a child process and reaches it through a pipe, signals and HTTP. Start
 * forks, and the first line the child prints on stdout carries the port that Client connects to.
 * The pid is the shared state: positive while a child is still to be waited for, and -1 once Kill
 * or Stop has reaped it, so a repeated call returns early.
 */
#include "reliability/service_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace reliability {
namespace {

// A guard against a service that never starts, not a measure of anything.
constexpr int kStartGuardMilliseconds = 30000;

// The guard covers the wait for each byte, not for the whole line. If the child exits, read
// returns 0 and this throws at once, but only because Start has closed the parent's copy of the
// write end.
std::string FirstLine(int fd) {
  std::string line;
  for (char c = 0;;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, kStartGuardMilliseconds) != 1 || ::read(fd, &c, 1) != 1)
      throw std::runtime_error("the service ended or said nothing");
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

ServiceRunner::ServiceRunner(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) { Start(); }

ServiceRunner::~ServiceRunner() {
  if (Running()) Stop();
}

void ServiceRunner::Start() {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string data = folder_.string();
  const std::string log = (folder_ / "service.log").string();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    // Appending keeps the lines of earlier runs when a restart opens the same log.
    int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (logFd >= 0) ::dup2(logFd, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(TK_SERVICE_EXE, TK_SERVICE_EXE, "--listen", "127.0.0.1:0", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  try {
    line = FirstLine(out[0]);
  } catch (...) {
    ::close(out[0]);
    // When the constructor called Start, no destructor runs after the throw, so the child has to
    // be ended and reaped here.
    Kill();
    throw;
  }
  ::close(out[0]);
  const std::string prefix = "listening on 127.0.0.1:";
  if (line.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected first line: " + line);
  port_ = std::stoi(line.substr(prefix.size()));
}

void ServiceRunner::Kill() {
  if (!Running()) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int ServiceRunner::Stop() {
  if (!Running()) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

httplib::Client ServiceRunner::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5);
  client.set_read_timeout(30);
  return client;
}

std::string ServiceRunner::Log() const {
  std::ifstream in(folder_ / "service.log", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace reliability
