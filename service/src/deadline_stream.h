// A connection's stream whose reads end at a deadline as well as after the per-read time-out:
// the library's own time-out is per read, so a client trickling a byte every few seconds kept
// a request thread for as long as it liked. Plain TCP, or TLS over a non-blocking socket (so
// that a TLS record trickled byte by byte cannot hold a read past the deadline either).
// On plain TCP a reply's head goes out with its body's first write, and the bytes of a kept
// body (kept_body.h) go out from its memory file.
#pragma once

#include <httplib.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace tk::service {

using SteadyClock = std::chrono::steady_clock;

// The server's certificate and key, for TLS connections.
class TlsContext {
 public:
  // Throws when the certificate or key cannot be used.
  TlsContext(const std::filesystem::path& certificate, const std::filesystem::path& key);
  SSL* NewSession(socket_t sock) const;

 private:
  struct Free {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
  };
  std::unique_ptr<SSL_CTX, Free> ctx_;
};

class DeadlineStream final : public httplib::Stream {
 public:
  // `tls` (owned from here on) is null for plain TCP.
  DeadlineStream(socket_t sock, SSL* tls, std::chrono::milliseconds read_timeout,
                 std::chrono::milliseconds write_timeout);
  ~DeadlineStream() override;
  DeadlineStream(const DeadlineStream&) = delete;
  DeadlineStream& operator=(const DeadlineStream&) = delete;

  void SetDeadline(SteadyClock::time_point deadline) { deadline_ = deadline; }
  // The server's side of the TLS handshake, within the deadline; true at once for plain TCP.
  bool Handshake();
  // Waits up to `idle` for the next request's first byte, waking now and then to see whether
  // the server stops; false when none came or the client left.
  bool WaitForRequest(std::chrono::milliseconds idle, const std::atomic<socket_t>& server_socket);

  // The next write (the library writes a reply's head apart from its body) is held back and
  // sent with the write after it, so that the head does not take a segment of its own. Plain
  // TCP only; what is held goes out before any read and at the latest with Flush().
  void HoldNextWrite() { hold_ = tls_ == nullptr; }
  // False when what was held could not be sent.
  bool Flush();
  // A write waited the whole write time-out: the client stopped reading its reply.
  bool WriteStalled() const { return write_stalled_; }

  bool is_readable() const override;
  bool is_writable() const override { return Wait(POLLOUT, write_timeout_); }
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  // Ready within `timeout`, and within the deadline for reads.
  bool Wait(short events, std::chrono::milliseconds timeout) const;
  // Waits for what the TLS call that returned `result` needs; false when it failed for good.
  bool WaitForTls(int result) const;
  bool Buffered() const;
  // A plain-TCP write of `ptr`, with the held head before it.
  ssize_t Send(const char* ptr, size_t size);

  socket_t sock_;
  SSL* tls_;
  std::chrono::milliseconds read_timeout_;
  std::chrono::milliseconds write_timeout_;
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
  std::array<char, 4096> buffer_{};
  std::size_t buffered_ = 0;  // bytes of buffer_ already handed out
  std::size_t filled_ = 0;
  bool hold_ = false;
  std::string held_;
  mutable bool write_stalled_ = false;
};

// The numeric address of a socket's peer (or its own end).
std::string AddressOf(socket_t sock, bool peer);

}  // namespace tk::service
