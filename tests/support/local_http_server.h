#pragma once
// An HTTP server on 127.0.0.1 for tests, on a port the system picks, serving from its own
// threads while it lives.
//
//   LocalHttpServer server;
//   server.Server().Get("/profile.json", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content(R"({"user":{"name":"Ana"}})", "application/json");
//   });
//   request.url = server.Url("/profile.json");
//   ... poll the client until the reply arrives ...
//   EXPECT_EQ(server.Received().at(0).headers.find("UserToken")->second, "t0k");
//
// Contract: the constructor returns once the server accepts connections; register handlers
// before sending the requests they serve. A path without a handler answers 404. Every request
// is recorded before its reply is sent, so a test that has the reply finds it in Received().
// Headers with empty text do not reach Received(): the server drops them.
// The destructor stops the server and waits for its threads; a handler must not block forever.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test_support {

struct ReceivedRequest {
  std::string method;
  // The request target as sent: path and query, still escaped.
  std::string target;
  httplib::Headers headers;
  std::string body;
};

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(std::string_view path = "") const;
  httplib::Server& Server() { return server_; }
  std::vector<ReceivedRequest> Received() const;

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

// A handler that answers 200 with `bytes` bytes, one every `pause`: slow enough to take long,
// fast enough never to count as stalled. It stops early once the client has gone.
httplib::Server::Handler TrickleHandler(int bytes, std::chrono::milliseconds pause);

}  // namespace test_support
