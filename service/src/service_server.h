// The HTTP server with the service's limits, error replies, request log and routes.
//
//   ServiceServer server(context);
//   int port = server.Bind(address);   // 0 in the address picks a free port
//   server.Run();                      // until Stop() from another thread
#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "command_line.h"
#include "guarded_server.h"
#include "service_context.h"

namespace tk::service {

namespace http_limits {
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
constexpr std::size_t kMaxHeaderCount = 64;
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
}  // namespace http_limits

class ServiceServer {
 public:
  // Threads serving requests: the library keeps each connection on one thread, so this is
  // also how many clients are served at once. One address holds at most a third of them
  // (ConnectionLimits), each only as long as the request deadlines allow. An idle thread costs
  // only its stack.
  static constexpr std::size_t kRequestThreads = 1024;
  static constexpr int kListenBacklog = 1024;

  // HTTPS when `tls` names a certificate and key.
  explicit ServiceServer(ServiceContext& context, const TlsFiles& tls = {});
  // The web app's site at /app/ (static_site.h).
  void ServeWebApp(const std::filesystem::path& folder);

  // Binds the socket and records the bound address in the context; throws when it cannot.
  int Bind(const ListenAddress& address);
  // Serves until Stop(); false when the server failed.
  bool Run();
  // Ends Run() from another thread and returns once Run() has; requests under way finish first.
  // Call it only once Run() is running or about to be.
  void Stop();

 private:
  std::unique_ptr<httplib::Server> owned_server_;
  httplib::Server& server_;
  socket_t listen_socket_ = INVALID_SOCKET;
  ServiceContext& context_;
  std::atomic<bool> finished_ = false;
};

}  // namespace tk::service
