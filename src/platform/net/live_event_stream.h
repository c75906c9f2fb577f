#pragma once
// A follower's stream of a live table's events: each stored event's JSON text once, in order,
// resumed after the last one across dropped connections, and whether the link is up.
//
//   stream_ = LiveEventStream::Open(base + "/live/" + code, {
//       .onEvent = [this](const std::string& json) { ... },
//       .onLink = [this](LiveLink link) { ... },
//       .onEnd = [this](const std::string& reason) { ... }});
//   stream_->Update(now);                   // every frame, seconds on the caller's clock
//   engine.RequestFrameIn(stream_->DueIn(now));
//
// Natively the table is polled (GET …/events.json?after=SEQ). In the browser it is read as
// Server-Sent Events (the browser resumes them with Last-Event-ID itself), falling back to
// polling where EventSource is missing or keeps failing. Failed attempts are retried with a
// doubling delay (at least the Retry-After of a 429 or 503, else 5 s), reported as Reconnecting.
// onEnd runs once, after every event: "owner" or "idle" (the table ended), or "unknown" (no
// such table); nothing is called afterwards. Handlers run from Update or HttpClient::Poll and
// must not destroy the stream.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/http_client.h"

namespace platform {

enum class LiveLink { Connecting, Connected, Reconnecting };

struct LiveStreamHandlers {
  std::function<void(const std::string& eventJson)> onEvent;
  std::function<void(LiveLink link)> onLink;
  std::function<void(const std::string& reason)> onEnd;
};

class LiveEventStream {
 public:
  // `tableUrl` is the service's address and "/live/CODE". The platform's transport.
  static std::unique_ptr<LiveEventStream> Open(std::string tableUrl, LiveStreamHandlers handlers);
  virtual ~LiveEventStream() = default;

  virtual void Update(double now) = 0;
  // Seconds until Update has something to do (0 when at once).
  virtual double DueIn(double now) const = 0;
};

namespace detail {

// What every transport shares: events above the last seq pass once, the link is reported on
// change, and the end once.
class LiveFeed {
 public:
  explicit LiveFeed(LiveStreamHandlers handlers) : handlers_(std::move(handlers)) {}
  // Text that is not an object with an integer "seq" above the last is dropped.
  void Event(const std::string& json);
  void Link(LiveLink link);
  void End(const std::string& reason);
  int64_t LastSeq() const { return lastSeq_; }
  bool Ended() const { return ended_; }
  LiveLink CurrentLink() const { return link_; }

 private:
  LiveStreamHandlers handlers_;
  int64_t lastSeq_ = 0;
  LiveLink link_ = LiveLink::Connecting;
  bool ended_ = false;
};

// Polls a table's events after the feed's last seq: every kPollSeconds while it answers, at
// once while pages come full, with a doubling delay after failures.
class LivePoller {
 public:
  static constexpr double kPollSeconds = 0.3;
  static constexpr double kFirstRetrySeconds = 0.5;
  static constexpr double kLongestRetrySeconds = 10;

  LivePoller(std::string tableUrl, LiveFeed& feed) : tableUrl_(std::move(tableUrl)), feed_(feed) {}
  void Update(double now);
  double DueIn(double now) const;
  // A reply of events has come since the poller started.
  bool Answered() const { return answered_; }

 private:
  void OnReply(const HttpResponse& reply);
  void Retry(double seconds);

  std::string tableUrl_;
  LiveFeed& feed_;
  RequestHandle request_;
  double now_ = 0;
  double due_ = 0;
  int failures_ = 0;
  bool answered_ = false;
};

// The "reason" text of an end (a page of events or the stream's last event), "owner" when it
// has none.
std::string EndReason(const nlohmann::json& end);

// Doubling from `first` with each failure in a row, at most `longest`.
double RetryDelay(int failures, double first, double longest);

}  // namespace detail

}  // namespace platform
