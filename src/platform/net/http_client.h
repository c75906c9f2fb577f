#pragma once
// HTTP on the main loop: requests run on libcurl's multi interface and complete in Poll().
//
//   HttpRequest request;
//   request.method = "POST";
//   request.url = base + "/authenticate.json";
//   request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
//   request.body = FormEncode({{"email", email}, {"password", password}});
//   handle_ = HttpClient::Shared().Send(std::move(request), [this](HttpResponse reply) { ... });
//   ...
//   HttpClient::Shared().Poll();   // once per frame, by the engine's main loop
//
// Contract:
// - Send never blocks and never calls back from inside Send; every completion, failures
//   included, is delivered by a later Poll() on the calling thread. Use from one thread only.
// - The RequestHandle owns the transfer: destroying it, assigning over it or Cancel() stops the
//   transfer, and the callback is never called afterwards. Keep it in the object whose members
//   the callback touches, so the request dies with it.
// - Each callback runs at most once, moved out of the client before it runs; it may Send or
//   cancel other requests and may destroy its own handle.
// - No request waits forever: connecting gives up after 10 s, a transfer that moves less than
//   one byte per second for 30 s ends, redirects are followed at most 5 times, and a reply
//   larger than maxReplyBytes ends as the network error "reply too large". A request with
//   withDeadline also ends, whatever its pace, once the limits' deadline (30 s) has passed
//   since it was sent: a server trickling a byte now and then cannot hold it. Only http and
//   https addresses are fetched, also after a redirect.
// - Replies are asked for compressed in every coding the transport decodes (as a browser
//   asks); the body is the decoded bytes, and maxReplyBytes counts those.
// - Any HTTP reply, whatever its status, has networkError == false; a transport failure has
//   networkError == true, status 0 and curl's error text.
// - A handle may outlive its client: it then cancels nothing.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/url_escape.h"

namespace platform {

struct HttpRequest {
  // "GET" and "POST" as such; any other method is sent as a custom verb with the body.
  std::string method = "GET";
  std::string url;
  // Sent in order; an empty value sends the header with empty text.
  HttpFields headers;
  // Bytes sent as they are; a POST with an empty body sends an empty body.
  std::string body;
  size_t maxReplyBytes = 8 * 1024 * 1024;
  // Ends the request after HttpLimits::deadline in all.
  bool withDeadline = false;
};

struct HttpResponse {
  bool networkError = false;
  std::string error;
  long status = 0;
  // The reply's Retry-After in seconds (a number of seconds or a date), 0 when it has none.
  long retryAfterSeconds = 0;
  // The reply's bytes; the text of a reply is these bytes read as UTF-8.
  std::string body;
};

struct HttpLimits {
  std::chrono::milliseconds connect{10'000};
  // A transfer slower than one byte per second over this long ends (whole seconds, at least 1).
  std::chrono::seconds stall{30};
  // The whole of a request sent withDeadline, from connecting to the reply's last byte.
  std::chrono::milliseconds deadline{30'000};
  long maxRedirects = 5;
};

class HttpClient;
namespace detail {
class HttpEngine;
}

class RequestHandle {
 public:
  RequestHandle() = default;
  RequestHandle(RequestHandle&& other) noexcept;
  RequestHandle& operator=(RequestHandle&& other) noexcept;
  RequestHandle(const RequestHandle&) = delete;
  RequestHandle& operator=(const RequestHandle&) = delete;
  ~RequestHandle();

  // Stops the transfer; its callback will not run. Does nothing once it has completed.
  void Cancel();
  // True from Send until the callback has been called or the request was cancelled.
  bool Pending() const;

 private:
  friend class HttpClient;
  RequestHandle(std::weak_ptr<detail::HttpEngine> engine, uint64_t id)
      : engine_(std::move(engine)), id_(id) {}

  std::weak_ptr<detail::HttpEngine> engine_;
  uint64_t id_ = 0;
};

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client that the engine polls.
  static HttpClient& Shared();

  [[nodiscard]] RequestHandle Send(HttpRequest request, Callback onDone);

  // Runs the transfers, waiting up to maxWaitMs for network activity when any is in flight,
  // then calls the callbacks of the requests that completed.
  void Poll(int maxWaitMs = 0);

  // True while any request has not yet delivered its callback.
  bool Busy() const;

  // Applies to requests sent afterwards.
  void SetLimits(const HttpLimits& limits);

 private:
  std::shared_ptr<detail::HttpEngine> engine_;
};

}  // namespace platform
