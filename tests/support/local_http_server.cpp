#include "support/local_http_server.h"

#include <stdexcept>

namespace test_support {

LocalHttpServer::LocalHttpServer() {
  // Runs after the handler has read the body and before the reply is written.
  server_.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(mutex_);
    received_.push_back({request.method, request.target, request.headers, request.body});
  });
  // One request per connection: a client that keeps its connections (HttpClient::Shared()
  // does) would otherwise hold the destructor up until the keep-alive time-out.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ < 0) throw std::runtime_error("LocalHttpServer: cannot bind to 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is ignored until the accept loop runs, so wait for it.
  while (!server_.is_running()) std::this_thread::yield();
}

LocalHttpServer::~LocalHttpServer() {
  server_.stop();
  thread_.join();
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> LocalHttpServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

httplib::Server::Handler TrickleHandler(int bytes, std::chrono::milliseconds pause) {
  return [bytes, pause](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [bytes, pause](size_t offset, httplib::DataSink& sink) {
      if (offset >= static_cast<size_t>(bytes)) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(pause);
      return sink.is_writable() && sink.write(" ", 1);
    });
  };
}

}  // namespace test_support
