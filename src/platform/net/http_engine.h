#pragma once
// What an HTTP transport implements behind HttpClient (libcurl natively, fetch() on the web),
// and the pieces of the client's contract that every transport shares.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/net/http_client.h"

namespace platform::detail {

class HttpEngine {
 public:
  virtual ~HttpEngine() = default;
  // The platform's transport.
  static std::shared_ptr<HttpEngine> Make();

  virtual uint64_t Start(HttpRequest request, HttpClient::Callback onDone) = 0;
  virtual void Cancel(uint64_t id) = 0;
  virtual bool Pending(uint64_t id) const = 0;
  virtual bool Busy() const = 0;
  virtual void Poll(int maxWaitMs) = 0;

  HttpLimits limits;
};

inline constexpr const char* kReplyTooLarge = "reply too large";

// A method and header names that are tokens, and header values without line breaks.
bool IsValidRequest(const HttpRequest& request);
HttpResponse NetworkError(std::string error);

using Completion = std::pair<HttpClient::Callback, HttpResponse>;
// Calls back the requests finished so far, oldest first: one that a callback starts and that
// fails at once waits for the next Poll. `take` removes a finished request from the transport
// and gives its callback and reply, or nothing when it was cancelled after it finished.
void DeliverFinished(std::deque<uint64_t>& finished, const std::function<std::optional<Completion>(uint64_t)>& take);

}  // namespace platform::detail
