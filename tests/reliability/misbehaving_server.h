#pragma once
// A raw TCP server on 127.0.0.1 that answers every connection with a behaviour of the test's
// choosing: replies cut off mid-way, replies that never come, endless replies. cpp-httplib
// cannot misbehave like this, so these are plain sockets.
//
//   MisbehavingServer server([](int fd, const std::atomic<bool>& stopping) { ... write to fd ... });
//   request.url = server.Url("/profile.json");
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace reliability {

class MisbehavingServer {
 public:
  // Runs on a thread of its own per connection, after the request's head has been read;
  // `stopping` turns true when the server is being destroyed. The server closes the socket.
  using Behaviour = std::function<void(int fd, const std::atomic<bool>& stopping)>;

  explicit MisbehavingServer(Behaviour behaviour);
  ~MisbehavingServer();
  MisbehavingServer(const MisbehavingServer&) = delete;
  MisbehavingServer& operator=(const MisbehavingServer&) = delete;

  std::string Url(std::string_view path) const;
  int Connections() const { return connections_; }

  // Writes all of `bytes`; false once the peer has gone.
  static bool Send(int fd, std::string_view bytes);

 private:
  void Accept();

  Behaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::vector<std::thread> handlers_;
  std::thread acceptor_;
};

}  // namespace reliability
