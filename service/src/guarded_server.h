// cpp-httplib's server with two guards it lacks (0.11), over plain TCP and over TLS alike: a
// deadline for each request's head (the TLS handshake included, and a longer one for its body),
// and a bound on the connections one client address holds. The library's read time-out is per
// read, so a client trickling a byte every few seconds kept a request thread for as long as it
// liked; and a few hundred such clients held them all.
//
// The library hands each accepted connection to process_and_close_socket(); this class serves
// the connection there itself, reading through a DeadlineStream, and calls the library's
// process_request() for each request on it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "command_line.h"
#include "deadline_stream.h"

namespace tk::service {

struct ConnectionLimits {
  std::chrono::milliseconds head_deadline{10'000};      // request line and headers, from the first byte
  std::chrono::milliseconds request_deadline{60'000};   // the whole request, body included
  std::size_t per_address = 384;                        // connections open at once from one address
  std::string unlimited_address;                        // a trusted proxy's, when there is one
};

class GuardedServer : public httplib::Server {
 public:
  // HTTPS when `tls` names a certificate and key; throws when they cannot be used.
  explicit GuardedServer(ConnectionLimits limits, const TlsFiles& tls = {});

 private:
  bool process_and_close_socket(socket_t sock) override;
  void Serve(DeadlineStream& stream);
  bool Admit(const std::string& address);
  void Release(const std::string& address);

  const ConnectionLimits limits_;
  std::optional<TlsContext> tls_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> open_;
};

}  // namespace tk::service
