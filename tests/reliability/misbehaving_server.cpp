/*
 * Listens on loopback from one acceptor thread and gives each connection a handler thread that
 * reads the request's head, runs the test's behaviour and closes the socket. The constructor binds
 * and listens before starting the acceptor, so the port is known once it returns. One atomic flag,
 * set by the destructor, ends the loops.
 */
#include "reliability/misbehaving_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace reliability {
namespace {

// Reads up to the blank line that ends a request's head (or until the peer stops sending).
void ReadRequestHead(int fd, const std::atomic<bool>& stopping) {
  std::string head;
  char buffer[4096];
  // The 50 ms poll bounds each wait, so a silent peer cannot keep the thread from seeing
  // `stopping`.
  while (!stopping && head.find("\r\n\r\n") == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

MisbehavingServer::MisbehavingServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed port asks the system for a free one, which getsockname reads back.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

MisbehavingServer::~MisbehavingServer() {
  stopping_ = true;
  // The acceptor ends first, so `handlers_` cannot grow while it is walked.
  acceptor_.join();
  for (std::thread& handler : handlers_) handler.join();
  ::close(listener_);
}

std::string MisbehavingServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool MisbehavingServer::Send(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A send may take only part of the bytes; MSG_NOSIGNAL turns a vanished peer into an error
    // instead of a SIGPIPE.
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

void MisbehavingServer::Accept() {
  while (!stopping_) {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard lock(mutex_);
    handlers_.emplace_back([this, fd] {
      ReadRequestHead(fd, stopping_);
      behaviour_(fd, stopping_);
      ::close(fd);
    });
  }
}

}  // namespace reliability
