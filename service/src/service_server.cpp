#include "service_server.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "http_support.h"
#include "log_text.h"
#include "routes.h"
#include "static_site.h"

namespace tk::service {
namespace {

std::string_view TextForStatus(int status) {
  switch (status) {
    case 400:
      return "Requisição inválida.";
    case 404:
      return "Recurso não encontrado.";
    case 413:
      return "Requisição grande demais.";
    case 414:
      return "Endereço longo demais.";
    case 431:
      return "Cabeçalhos grandes demais.";
    default:
      return "Não foi possível atender a requisição.";
  }
}

// Method, path (never the query, which could carry a form) and status; no header or body.
void LogRequest(const httplib::Request& req, const httplib::Response& res) {
  std::fprintf(stderr, "%s %s %d\n", EscapeForLog(req.method).c_str(), EscapeForLog(req.path).c_str(), res.status);
}

bool HeadersTooLarge(const httplib::Request& req) {
  std::size_t bytes = 0;
  for (const auto& [name, value] : req.headers) bytes += name.size() + value.size();
  return req.headers.size() > http_limits::kMaxHeaderCount || bytes > http_limits::kMaxHeaderBytes;
}

}  // namespace

ServiceServer::ServiceServer(ServiceContext& context, const TlsFiles& tls)
    : owned_server_(std::make_unique<GuardedServer>(ConnectionLimits{.unlimited_address = context.trusted_proxy}, tls)),
      server_(*owned_server_),
      context_(context) {
  // Replies hold tokens, profiles and histories: no cache keeps them, and no browser guesses
  // another type than the one given.
  server_.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
  // The library's default adds SO_REUSEPORT, which would let a second service bind the same
  // port and silently take part of the traffic. SO_REUSEADDR alone still allows a quick restart.
  server_.set_socket_options([this](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_socket_ = socket;
  });
  // A reply's head goes out with its body's first write (deadline_stream.h), but later writes
  // (a live stream's events) would wait with Nagle's algorithm for the client's delayed
  // acknowledgement, some 40 ms.
  server_.set_tcp_nodelay(true);
  // The library serves a kept-alive connection on one thread until it closes; with fewer
  // threads than clients, the others' requests queue behind whole connections.
  server_.new_task_queue = [] { return new httplib::ThreadPool(kRequestThreads); };
  // With a thread for each client, a connection serves 1,000 requests (nginx's default) before
  // the client has to connect again, not the library's 5.
  server_.set_keep_alive_max_count(1000);
  // A client that stops reading a reply is cut once its socket has taken nothing for this long
  // (the library applies it to each wait for the socket and as the socket's send time-out, which
  // sendfile keeps too): 5 to 10 s on plain TCP, 5 s over TLS. A live stream idle between
  // events is not writing, so it is not cut.
  server_.set_write_timeout(5, 0);
  server_.set_payload_max_length(http_limits::kMaxBodyBytes);
  // The library already refuses any single header line above 8 KiB; this bounds them all.
  server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (!HeadersTooLarge(req)) return httplib::Server::HandlerResponse::Unhandled;
    SendMessage(res, 431, TextForStatus(431));
    return httplib::Server::HandlerResponse::Handled;
  });
  // Failures the library answers itself (no route, bad request, body too large) get a JSON
  // message like every other reply.
  server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) SendMessage(res, res.status, TextForStatus(res.status));
  });
  server_.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      std::fprintf(stderr, "error in %s %s: %s\n", EscapeForLog(req.method).c_str(), EscapeForLog(req.path).c_str(),
                   EscapeForLog(caught.what()).c_str());
    } catch (...) {
      std::fprintf(stderr, "error in %s %s\n", EscapeForLog(req.method).c_str(), EscapeForLog(req.path).c_str());
    }
    SendMessage(res, 500, "Erro interno do serviço.");
  });
  server_.set_post_routing_handler(GzipJsonBody);
  server_.set_logger(LogRequest);
  AddAccountRoutes(server_, context_);
  AddGameRoutes(server_, context_);
  AddFeedRoutes(server_, context_);
  AddAnalyticsRoutes(server_, context_);
  AddLiveRoutes(server_, context_);
}

void ServiceServer::ServeWebApp(const std::filesystem::path& folder) { AddStaticSite(server_, folder); }

int ServiceServer::Bind(const ListenAddress& address) {
  const int port = address.port == 0 ? server_.bind_to_any_port(address.host)
                                     : (server_.bind_to_port(address.host, address.port) ? address.port : -1);
  if (port < 0) {
    throw std::runtime_error("cannot listen on " + address.host + ":" + std::to_string(address.port));
  }
  // The library listens with a queue of 5, which overflows when a few dozen clients reconnect
  // together; each dropped connection then waits a second for its SYN to be sent again.
  // Listening again on the bound socket only lengthens the queue.
  ::listen(listen_socket_, kListenBacklog);
  const bool ipv6 = address.host.find(':') != std::string::npos;
  context_.listen_address = (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(port);
  return port;
}

bool ServiceServer::Run() {
  const bool ok = server_.listen_after_bind();
  finished_ = true;
  return ok;
}

void ServiceServer::Stop() {
  // Followers' streams would otherwise hold their request threads until they next wake.
  context_.live.Shutdown();
  // A stop that lands before the library marks itself running is lost, so repeat it.
  while (!finished_) {
    server_.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace tk::service
