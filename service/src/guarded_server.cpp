/*
 * Takes an accepted connection from admission to close(). Admit() counts it under its client
 * address, Serve() runs the handshake and then one request after another on a DeadlineStream, and
 * Release() gives the place back. The counts in open_ are shared between connections and touched
 * only under mutex_, which is not held while requests are served.
 */
#include "guarded_server.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tk::service {
namespace {

// Content-Length counts bytes, not letters: õ and ç take two each in UTF-8, which makes 71. Change
// it with the text.
constexpr std::string_view kTooManyConnections =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Content-Type: application/json; charset=utf-8\r\n"
    "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
    "Retry-After: 10\r\nConnection: close\r\nContent-Length: 71\r\n\r\n"
    "{\"message\":\"Conexões demais deste endereço. Tente de novo em breve.\"}";

}  // namespace

// With per_address at 384, the 384th open connection gets in and the 385th is refused without
// being counted, so only an admitted one may be released.
bool GuardedServer::Admit(const std::string& address) {
  if (address == limits_.unlimited_address) return true;
  std::lock_guard lock(mutex_);
  std::size_t& open = open_[address];
  if (open >= limits_.per_address) return false;
  ++open;
  return true;
}

// Skips the same address as Admit(), which never counted it. An entry goes at zero, so open_ does
// not grow with every address ever seen.
void GuardedServer::Release(const std::string& address) {
  if (address == limits_.unlimited_address) return;
  std::lock_guard lock(mutex_);
  if (auto found = open_.find(address); found != open_.end() && --found->second == 0) open_.erase(found);
}

GuardedServer::GuardedServer(ConnectionLimits limits, const TlsFiles& tls) : limits_(std::move(limits)) {
  if (tls.Enabled()) tls_.emplace(tls.certificate, tls.key);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  const std::string address = AddressOf(sock, true);
  bool stalled = false;
  if (!Admit(address)) {
    // Over TLS the refusal cannot be read before a handshake, which is the costly part: close.
    if (!tls_) (void)!::send(sock, kTooManyConnections.data(), kTooManyConnections.size(), MSG_NOSIGNAL);
  } else {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    auto timeout = [](time_t sec, time_t usec) {
      return std::chrono::duration_cast<milliseconds>(seconds(sec) + std::chrono::microseconds(usec));
    };
    // A null session under TLS means nothing is served, yet the place taken by Admit() is still
    // released below.
    SSL* session = tls_ ? tls_->NewSession(sock) : nullptr;
    if (!tls_ || session) {
      DeadlineStream stream(sock, session, timeout(read_timeout_sec_, read_timeout_usec_),
                            timeout(write_timeout_sec_, write_timeout_usec_));
      Serve(stream);
      stalled = stream.WriteStalled();
    }
    Release(address);
  }
  if (stalled) {
    // The client stopped reading: a reset drops the reply's unsent bytes now, where a closed
    // socket would hold them in the kernel for minutes (nginx's reset_timedout_connection).
    const linger reset{1, 0};
    setsockopt(sock, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  } else {
    shutdown(sock, SHUT_RDWR);
  }
  close(sock);
  return true;
}

void GuardedServer::Serve(DeadlineStream& stream) {
  // The handshake counts as part of the first request's head.
  stream.SetDeadline(SteadyClock::now() + limits_.head_deadline);
  if (!stream.Handshake()) return;
  const std::chrono::milliseconds idle = std::chrono::seconds(keep_alive_timeout_sec_);
  // With a maximum of 5, `left` runs from 5 to 1, and on the fifth request process_request() is
  // told to close the connection.
  for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
    stream.SetDeadline(SteadyClock::time_point::max());
    if (!stream.WaitForRequest(idle, svr_sock_)) return;
    const auto start = SteadyClock::now();
    stream.SetDeadline(start + limits_.head_deadline);
    bool closed = false;
    stream.HoldNextWrite();
    // The callback runs once the headers are read. Its deadline also counts from `start`: a head
    // that took 4 s of the default 60 leaves 56 s for the rest.
    const bool ok = process_request(stream, left == 1, closed,
                                    [&](httplib::Request&) { stream.SetDeadline(start + limits_.request_deadline); });
    if (!stream.Flush() || !ok || closed) return;
  }
}

}  // namespace tk::service
