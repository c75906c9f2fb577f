/*
 * Holds what the transports share, which is request checks, error replies and delivery of
 * callbacks, and the public client and handle on top of them. HttpClient owns the engine, while a
 * RequestHandle has only a weak reference and an id, so it can cancel its request but does not
 * keep the engine alive.
 */
#include "platform/net/http_engine.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "platform/core/log.h"

namespace platform {
namespace detail {
namespace {

// Accepts visible ASCII without the listed separators: "Content-Type" passes, while "X Y", "A:"
// and an empty text fail.
bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
           return c > 0x20 && c < 0x7F && c != ':' && c != '(' && c != ')' && c != ',' && c != ';';
         });
}

// A value with a line break would let it start another header or a body of its own.
bool IsHeaderValue(std::string_view text) {
  // The explicit length 3 puts the NUL in the searched set; a plain literal would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

bool IsValidRequest(const HttpRequest& request) {
  return IsToken(request.method) &&
         std::all_of(request.headers.begin(), request.headers.end(), [](const auto& header) {
           return IsToken(header.first) && IsHeaderValue(header.second);
         });
}

HttpResponse NetworkError(std::string error) {
  HttpResponse response;
  response.networkError = true;
  response.error = std::move(error);
  return response;
}

void DeliverFinished(std::deque<uint64_t>& finished, const std::function<std::optional<Completion>(uint64_t)>& take) {
  // The count is fixed at the start: with two ids queued, a third added by a callback stays for
  // the next Poll. The empty test covers a callback that itself polls and drains the queue.
  for (size_t count = finished.size(); count > 0 && !finished.empty(); --count) {
    uint64_t id = finished.front();
    finished.pop_front();
    auto completion = take(id);
    // Calling an empty std::function would throw, so a request sent without a callback is just
    // dropped.
    if (!completion || !completion->first) continue;
    try {
      // An exception caught here is logged, so one failing handler does not keep the remaining
      // replies from being delivered.
      completion->first(std::move(completion->second));
    } catch (const std::exception& error) {
      Log::Error(std::string("HTTP reply handler failed: ") + error.what());
    }
  }
}

}  // namespace detail

RequestHandle::RequestHandle(RequestHandle&& other) noexcept
    : engine_(std::move(other.engine_)), id_(std::exchange(other.id_, 0)) {}

RequestHandle& RequestHandle::operator=(RequestHandle&& other) noexcept {
  if (this != &other) {
    // The request held so far is stopped before its id is overwritten, or nothing could cancel it
    // any more.
    Cancel();
    engine_ = std::move(other.engine_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

RequestHandle::~RequestHandle() { Cancel(); }

void RequestHandle::Cancel() {
  if (auto engine = engine_.lock()) engine->Cancel(id_);
  engine_.reset();
  id_ = 0;
}

bool RequestHandle::Pending() const {
  auto engine = engine_.lock();
  return engine && engine->Pending(id_);
}

HttpClient::HttpClient() : engine_(detail::HttpEngine::Make()) {}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

RequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  uint64_t id = engine_->Start(std::move(request), std::move(onDone));
  return RequestHandle(engine_, id);
}

void HttpClient::Poll(int maxWaitMs) { engine_->Poll(maxWaitMs); }

bool HttpClient::Busy() const { return engine_->Busy(); }

void HttpClient::SetLimits(const HttpLimits& limits) { engine_->limits = limits; }

}  // namespace platform
