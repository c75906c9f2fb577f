/*
 * Carries one connection's bytes under time limits, by waiting in poll around the socket and TLS
 * calls. Reads are bounded by both the per-read time-out and the deadline, writes by their own
 * time-out alone. TLS sessions run on a non-blocking socket, and a call that cannot go on yet is
 * repeated after WaitForTls. On plain TCP, reads go through a small buffer, and a reply's head may
 * be held until the next write, so a reply that ends with its head needs Flush.
 */
#include "deadline_stream.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <stdexcept>

#include "kept_body.h"

namespace tk::service {
namespace {

// Gives 0 when the socket has no such address.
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

}  // namespace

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

TlsContext::TlsContext(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : ctx_(SSL_CTX_new(TLS_server_method())) {
  // The key is checked last because that check compares it with the certificate already loaded.
  if (!ctx_ || SSL_CTX_set_min_proto_version(ctx_.get(), TLS1_2_VERSION) != 1 ||
      SSL_CTX_use_certificate_chain_file(ctx_.get(), certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx_.get(), key.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx_.get()) != 1) {
    throw std::runtime_error("cannot use the TLS certificate " + certificate.string() + " with the key " +
                             key.string());
  }
  // A client asking to renegotiate could make the server redo handshakes at will.
  SSL_CTX_set_options(ctx_.get(), SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
  // Writes on a non-blocking socket go out in parts and are retried from where they stopped.
  SSL_CTX_set_mode(ctx_.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

SSL* TlsContext::NewSession(socket_t sock) const {
  SSL* session = SSL_new(ctx_.get());
  if (!session) return nullptr;
  // On a non-blocking socket a TLS call returns instead of sleeping in the kernel, so the waiting
  // stays with Wait and its limits.
  fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK);
  SSL_set_fd(session, sock);
  return session;
}

DeadlineStream::DeadlineStream(socket_t sock, SSL* tls, std::chrono::milliseconds read_timeout,
                               std::chrono::milliseconds write_timeout)
    : sock_(sock), tls_(tls), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

// Frees the session but leaves the socket open. A session whose handshake did not finish gets no
// close notice, since OpenSSL refuses to send one then.
DeadlineStream::~DeadlineStream() {
  if (!tls_) return;
  // Best effort: the close notice goes out if the socket takes it now.
  if (SSL_is_init_finished(tls_)) SSL_shutdown(tls_);
  SSL_free(tls_);
}

bool DeadlineStream::Handshake() {
  if (!tls_) return true;
  for (;;) {
    const int result = SSL_accept(tls_);
    if (result == 1) return true;
    if (!WaitForTls(result)) return false;
  }
}

// Bytes already taken off the socket no longer wake poll, so they must be asked about first.
bool DeadlineStream::Buffered() const { return buffered_ < filled_ || (tls_ && SSL_pending(tls_) > 0); }

bool DeadlineStream::WaitForRequest(std::chrono::milliseconds idle, const std::atomic<socket_t>& server_socket) {
  if (Buffered()) return true;
  const auto until = SteadyClock::now() + idle;
  while (server_socket != INVALID_SOCKET && SteadyClock::now() < until) {
    pollfd ready{sock_, POLLIN, 0};
    // Slices of 100 ms bound how long a stopping server goes unnoticed.
    const int got = poll(&ready, 1, 100);
    if (got < 0) return false;
    if (got > 0) return true;
  }
  return false;
}

// With a head held, the caller goes on to read(), which sends it before it waits.
bool DeadlineStream::is_readable() const { return Buffered() || !held_.empty() || Wait(POLLIN, read_timeout_); }

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  if (tls_) {
    for (;;) {
      const int got = SSL_read(tls_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
      if (got > 0) return got;
      // The peer's close notice reads as the end of the stream, like a recv of 0.
      if (SSL_get_error(tls_, got) == SSL_ERROR_ZERO_RETURN) return 0;
      if (!WaitForTls(got)) return -1;
    }
  }
  // The client may be waiting for the held head before it sends more.
  if (!Flush()) return -1;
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

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  if (tls_) {
    for (;;) {
      const int sent = SSL_write(tls_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
      if (sent > 0) return sent;
      if (!WaitForTls(sent)) return -1;
    }
  }
  // Reports the bytes as written though they are only copied; clearing hold_ lets the body's write
  // through to Send.
  if (hold_) {
    hold_ = false;
    held_.assign(ptr, size);
    return static_cast<ssize_t>(size);
  }
  if (!is_writable()) return -1;
  return Send(ptr, size);
}

ssize_t DeadlineStream::Send(const char* ptr, size_t size) {
  const KeptBody* kept = KeptBody::BeingSent();
  const std::string_view text = kept ? kept->Text() : std::string_view();
  // A pointer inside the kept text stands for the same offset in its file, so a write that starts
  // 4096 bytes into the text is sent from offset 4096.
  if (kept && kept->File() >= 0 && ptr >= text.data() && ptr + size <= text.data() + text.size()) {
    // MSG_MORE: the head waits for the file's first pages instead of leaving alone.
    if (!held_.empty()) {
      const ssize_t sent = send(sock_, held_.data(), held_.size(), MSG_NOSIGNAL | MSG_MORE);
      if (sent < 0) return -1;
      held_.erase(0, static_cast<std::size_t>(sent));
      // The caller counts body bytes only, and none have gone yet.
      if (!held_.empty()) return 0;
    }
    off_t offset = ptr - text.data();
    return sendfile(sock_, kept->File(), &offset, size);
  }
  if (held_.empty()) return send(sock_, ptr, size, MSG_NOSIGNAL);
  std::array<iovec, 2> parts{{{held_.data(), held_.size()}, {const_cast<char*>(ptr), size}}};
  msghdr message{};
  message.msg_iov = parts.data();
  message.msg_iovlen = parts.size();
  const ssize_t sent = sendmsg(sock_, &message, MSG_NOSIGNAL);
  if (sent < 0) return -1;
  // The head leaves first. With 200 bytes held and 1000 of body, 500 sent empties the head and
  // reports 300; 150 sent keeps 50 held and reports 0.
  const std::size_t of_head = std::min(static_cast<std::size_t>(sent), held_.size());
  held_.erase(0, of_head);
  return sent - static_cast<ssize_t>(of_head);
}

bool DeadlineStream::Flush() {
  hold_ = false;
  while (!held_.empty()) {
    if (!is_writable()) return false;
    const ssize_t sent = send(sock_, held_.data(), held_.size(), MSG_NOSIGNAL);
    if (sent < 0) return false;
    held_.erase(0, static_cast<std::size_t>(sent));
  }
  return true;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = AddressOf(sock_, true);
  port = PortOf(sock_, true);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = AddressOf(sock_, false);
  port = PortOf(sock_, false);
}

// Only reads look at the deadline: with a time-out of 5 s and 2 s left, a read waits 2 s.
bool DeadlineStream::Wait(short events, std::chrono::milliseconds timeout) const {
  auto limit = timeout;
  if (events == POLLIN) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
    limit = std::min(limit, left);
    // poll takes a negative time-out as no limit, so a passed deadline must end here.
    if (limit.count() <= 0) return false;
  }
  pollfd ready{sock_, events, 0};
  const int got = poll(&ready, 1, static_cast<int>(limit.count()));
  if (got == 0 && events == POLLOUT) write_stalled_ = true;
  return got > 0;
}

// Either direction may be wanted whatever the call was: a handshake has to read and to write in
// turn.
bool DeadlineStream::WaitForTls(int result) const {
  switch (SSL_get_error(tls_, result)) {
    case SSL_ERROR_WANT_READ:
      return Wait(POLLIN, read_timeout_);
    case SSL_ERROR_WANT_WRITE:
      return Wait(POLLOUT, write_timeout_);
    default:
      return false;
  }
}

}  // namespace tk::service
