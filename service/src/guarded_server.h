// cpp-httplib's server with two guards it lacks (0.11): a deadline for each request's head
// (and a longer one for its body), and a bound on the connections one client address holds.
// The library's read time-out is per read, so a client trickling a byte every few seconds
// kept a request thread for as long as it liked; and a few hundred such clients held them all.
//
// The library hands each accepted connection to process_and_close_socket(); this class serves
// the connection there itself, reading through a stream of its own that ends any read past the
// deadline, and calls the library's process_request() for each request on it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tk::service {

struct ConnectionLimits {
  std::chrono::milliseconds head_deadline{10'000};      // request line and headers, from the first byte
  std::chrono::milliseconds request_deadline{60'000};   // the whole request, body included
  std::size_t per_address = 384;                        // connections open at once from one address
  std::string unlimited_address;                        // a trusted proxy's, when there is one
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(ConnectionLimits limits) : limits_(std::move(limits)) {}

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool Admit(const std::string& address);
  void Release(const std::string& address);

  const ConnectionLimits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> open_;
};

}  // namespace tk::service
