/*
 * Turns polled pages of JSON events into handler calls. LivePoller sends one request at a time
 * from Update(), and OnReply() passes the events to LiveFeed, which filters them and remembers the
 * last seq for the next request's address. Replies arrive through HttpClient::Poll, so the client
 * must be polled as well as the poller updated.
 */
#include "platform/net/live_event_stream.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform::detail {
namespace {

constexpr double kBusyRetrySeconds = 5;

// Text that failed to parse arrives as a discarded value, which is not an object, and so gives
// nothing.
std::optional<int64_t> SeqOf(const nlohmann::json& event) {
  if (!event.is_object()) return std::nullopt;
  auto seq = event.find("seq");
  if (seq == event.end() || !seq->is_number_integer()) return std::nullopt;
  return seq->get<int64_t>();
}

}  // namespace

std::string EndReason(const nlohmann::json& end) {
  const auto reason = end.is_object() ? end.find("reason") : end.end();
  return end.is_object() && reason != end.end() && reason->is_string() ? reason->get<std::string>() : "owner";
}

double RetryDelay(int failures, double first, double longest) {
  // With first 0.5 and longest 10, failures 1, 2 and 3 give 0.5, 1 and 2 s, and the sixth gives 10
  // instead of 16.
  return std::min(longest, first * std::pow(2.0, std::max(0, failures - 1)));
}

void LiveFeed::Event(const std::string& json) {
  if (ended_) return;
  auto seq = SeqOf(nlohmann::json::parse(json, nullptr, false));
  if (!seq || *seq <= lastSeq_) return;
  lastSeq_ = *seq;
  if (handlers_.onEvent) handlers_.onEvent(json);
}

void LiveFeed::Link(LiveLink link) {
  if (ended_ || link == link_) return;
  link_ = link;
  if (handlers_.onLink) handlers_.onLink(link);
}

void LiveFeed::End(const std::string& reason) {
  if (ended_) return;
  // Set before the handler runs, so a call back into the feed from it does nothing.
  ended_ = true;
  if (handlers_.onEnd) handlers_.onEnd(reason);
}

void LivePoller::Update(double now) {
  // Kept because OnReply has no clock of its own: due times count from the last Update.
  now_ = now;
  if (feed_.Ended() || request_.Pending() || now < due_) return;
  HttpRequest request;
  request.url = tableUrl_ + "/events.json?after=" + std::to_string(feed_.LastSeq());
  request.withDeadline = true;
  request_ = HttpClient::Shared().Send(std::move(request), [this](HttpResponse reply) { OnReply(reply); });
}

double LivePoller::DueIn(double now) const {
  // Effectively never: a pending request is finished by its reply, not by Update.
  if (feed_.Ended() || request_.Pending()) return 1e300;
  return std::max(0.0, due_ - now);
}

void LivePoller::Retry(double seconds) {
  ++failures_;
  feed_.Link(LiveLink::Reconnecting);
  // The longer wait wins: a Retry-After of 5 s at the sixth failure still waits 10.
  due_ = now_ + std::max(seconds, RetryDelay(failures_, kFirstRetrySeconds, kLongestRetrySeconds));
}

void LivePoller::OnReply(const HttpResponse& reply) {
  if (reply.status == 404) return feed_.End("unknown");
  if (reply.status == 429 || reply.status == 503)
    return Retry(reply.retryAfterSeconds > 0 ? double(reply.retryAfterSeconds) : kBusyRetrySeconds);
  auto page = nlohmann::json::parse(reply.body, nullptr, false);
  // A transport failure has status 0, so it passes the checks above and is retried here with the
  // doubling delay alone.
  if (reply.networkError || reply.status != 200 || !page.is_object() || !page.contains("events") ||
      !page["events"].is_array()) {
    return Retry(0);
  }
  failures_ = 0;
  answered_ = true;
  feed_.Link(LiveLink::Connected);
  const auto& events = page["events"];
  for (const auto& event : events) feed_.Event(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  const auto ended = page.find("ended");
  // Looked at after the events, so those on the last page are delivered before the end closes the
  // feed.
  if (ended != page.end() && ended->is_boolean() && ended->get<bool>()) return feed_.End(EndReason(page));
  // A full page leaves more to read at once.
  due_ = events.size() >= 500 ? now_ : now_ + kPollSeconds;
}

}  // namespace platform::detail
