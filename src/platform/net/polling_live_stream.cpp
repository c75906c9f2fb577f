// Natively a live table is polled; the browser's transport is web_live_event_stream.cpp.
#include "platform/net/live_event_stream.h"

namespace platform {
namespace {

// The handlers live in feed_, and poller_ is built on it; Update and DueIn pass the caller's clock
// straight to the poller.
class PollingLiveStream : public LiveEventStream {
 public:
  PollingLiveStream(std::string tableUrl, LiveStreamHandlers handlers)
      : feed_(std::move(handlers)), poller_(std::move(tableUrl), feed_) {}
  void Update(double now) override { poller_.Update(now); }
  double DueIn(double now) const override { return poller_.DueIn(now); }

 private:
  // Must stay declared before poller_: members are built in declaration order, and poller_'s
  // constructor takes feed_.
  detail::LiveFeed feed_;
  detail::LivePoller poller_;
};

}  // namespace

std::unique_ptr<LiveEventStream> LiveEventStream::Open(std::string tableUrl, LiveStreamHandlers handlers) {
  return std::make_unique<PollingLiveStream>(std::move(tableUrl), std::move(handlers));
}

}  // namespace platform
