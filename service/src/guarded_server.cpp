#include "guarded_server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace tk::service {
namespace {

using Clock = std::chrono::steady_clock;

std::string AddressOf(socket_t sock, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  std::array<char, NI_MAXHOST> host{};
  if (got != 0 || getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(), host.size(), nullptr, 0,
                              NI_NUMERICHOST) != 0) {
    return {};
  }
  return host.data();
}

int PortOf(socket_t sock, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if ((peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
            : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length)) != 0) {
    return 0;
  }
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

// A socket stream whose reads end at a deadline as well as after the per-read time-out.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, std::chrono::milliseconds read_timeout, std::chrono::milliseconds write_timeout)
      : sock_(sock), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }

  // Waits up to `idle` for the next request's first byte, waking now and then to see whether
  // the server stops; false when none came or the client left.
  bool WaitForRequest(std::chrono::milliseconds idle, const std::atomic<socket_t>& server_socket) {
    if (buffered_ < filled_) return true;
    const auto until = Clock::now() + idle;
    while (server_socket != INVALID_SOCKET && Clock::now() < until) {
      pollfd ready{sock_, POLLIN, 0};
      const int got = poll(&ready, 1, 100);
      if (got < 0) return false;
      if (got > 0) return true;
    }
    return false;
  }

  bool is_readable() const override { return buffered_ < filled_ || Wait(POLLIN, read_timeout_); }
  bool is_writable() const override { return Wait(POLLOUT, write_timeout_); }

  ssize_t read(char* ptr, size_t size) override {
    if (buffered_ == filled_) {
      if (!Wait(POLLIN, read_timeout_)) return -1;
      const ssize_t got = recv(sock_, buffer_.data(), buffer_.size(), 0);
      if (got <= 0) return got;
      buffered_ = 0;
      filled_ = static_cast<std::size_t>(got);
    }
    const std::size_t n = std::min(size, filled_ - buffered_);
    std::copy_n(buffer_.data() + buffered_, n, ptr);
    buffered_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = AddressOf(sock_, true);
    port = PortOf(sock_, true);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = AddressOf(sock_, false);
    port = PortOf(sock_, false);
  }
  socket_t socket() const override { return sock_; }

 private:
  // Ready within `timeout`, and within the deadline for reads.
  bool Wait(short events, std::chrono::milliseconds timeout) const {
    auto limit = timeout;
    if (events == POLLIN) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
      limit = std::min(limit, left);
      if (limit.count() <= 0) return false;
    }
    pollfd ready{sock_, events, 0};
    return poll(&ready, 1, static_cast<int>(limit.count())) > 0;
  }

  socket_t sock_;
  std::chrono::milliseconds read_timeout_;
  std::chrono::milliseconds write_timeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::array<char, 4096> buffer_{};
  std::size_t buffered_ = 0;  // bytes of buffer_ already handed out
  std::size_t filled_ = 0;
};

constexpr std::string_view kTooManyConnections =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Content-Type: application/json; charset=utf-8\r\n"
    "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
    "Retry-After: 10\r\nConnection: close\r\nContent-Length: 71\r\n\r\n"
    "{\"message\":\"Conexões demais deste endereço. Tente de novo em breve.\"}";

}  // namespace

bool GuardedServer::Admit(const std::string& address) {
  if (address == limits_.unlimited_address) return true;
  std::lock_guard lock(mutex_);
  std::size_t& open = open_[address];
  if (open >= limits_.per_address) return false;
  ++open;
  return true;
}

void GuardedServer::Release(const std::string& address) {
  if (address == limits_.unlimited_address) return;
  std::lock_guard lock(mutex_);
  if (auto found = open_.find(address); found != open_.end() && --found->second == 0) open_.erase(found);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  const std::string address = AddressOf(sock, true);
  bool ok = true;
  if (!Admit(address)) {
    (void)!::send(sock, kTooManyConnections.data(), kTooManyConnections.size(), MSG_NOSIGNAL);
  } else {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    auto timeout = [](time_t sec, time_t usec) {
      return std::chrono::duration_cast<milliseconds>(seconds(sec) + std::chrono::microseconds(usec));
    };
    DeadlineStream stream(sock, timeout(read_timeout_sec_, read_timeout_usec_),
                          timeout(write_timeout_sec_, write_timeout_usec_));
    const milliseconds idle = seconds(keep_alive_timeout_sec_);
    for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
      stream.SetDeadline(Clock::time_point::max());
      if (!stream.WaitForRequest(idle, svr_sock_)) break;
      const auto start = Clock::now();
      stream.SetDeadline(start + limits_.head_deadline);
      bool closed = false;
      ok = process_request(stream, left == 1, closed,
                           [&](httplib::Request&) { stream.SetDeadline(start + limits_.request_deadline); });
      if (!ok || closed) break;
    }
    Release(address);
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return ok;
}

}  // namespace tk::service
