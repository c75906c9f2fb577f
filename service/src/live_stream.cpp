#include "live_stream.h"

#include <cstdio>

#include "clock.h"
#include "log_text.h"

namespace tk::service {
namespace {

constexpr std::int64_t kEventsPerWrite = 200;
constexpr auto kWait = std::chrono::seconds(1);
constexpr auto kKeepAlive = std::chrono::seconds(15);

std::string EndEvent(LiveEnd end) {
  return std::string("event: end\ndata: {\"type\":\"end\",\"reason\":\"") + (end == LiveEnd::kIdle ? "idle" : "owner") +
         "\"}\n\n";
}

}  // namespace

bool FollowerStream::Next(httplib::DataSink& sink) {
  // The library lets a provider's exception end the whole process; a failed read ends only
  // this stream, and the follower reconnects from its last event.
  try {
    return Step(sink);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "error in live stream: %s\n", EscapeForLog(failure.what()).c_str());
    return false;
  }
}

bool FollowerStream::Step(httplib::DataSink& sink) {
  // A browser waits this long before it reconnects.
  if (!started_ && !Write(sink, "retry: 2000\n\n")) return false;
  started_ = true;
  // Taken before reading, so that a change stored in between still wakes the wait below.
  const std::uint64_t seen = live_.hub.Changes(code_);
  const auto state = live_.store.Find(code_, nullptr, NowSeconds());
  const auto events = live_.store.EventsAfter(code_, last_seq_, kEventsPerWrite);
  if (!events.empty()) {
    std::string text;
    for (const LiveEvent& event : events) text += "id: " + std::to_string(event.seq) + "\ndata: " + event.json + "\n\n";
    last_seq_ = events.back().seq;
    return Write(sink, text);
  }
  if (!state || state->end != LiveEnd::kOpen) {
    const bool sent = Write(sink, EndEvent(state ? state->end : LiveEnd::kByOwner));
    sink.done();
    return sent;
  }
  if (!live_.hub.Wait(code_, seen, kWait)) return false;
  if (std::chrono::steady_clock::now() - last_write_ >= kKeepAlive) return Write(sink, ": keep-alive\n\n");
  return true;
}

bool FollowerStream::Write(httplib::DataSink& sink, const std::string& text) {
  last_write_ = std::chrono::steady_clock::now();
  return sink.write(text.data(), text.size());
}

}  // namespace tk::service
