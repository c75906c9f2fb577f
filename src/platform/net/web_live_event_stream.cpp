// A live table in the browser: an EventSource, which reconnects by itself and resumes with
// Last-Event-ID. Where there is none, or once it has failed too often, the table is polled.
// A connection the browser gave up on (an HTTP error such as 404 or 429) is polled until the
// service answers, which also tells an unknown table, then the stream is opened again.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/net/live_event_stream.h"

// clang-format off
EM_JS(void, tk_live_open, (int id, const char* url), {
  const tk = Module.tkLive || (Module.tkLive = new Map());
  const entry = {queue: [], source: null};
  tk.set(id, entry);
  // Each message wakes the page's loop, which may be asleep until its next thing due.
  const push = (kind, data) => {
    entry.queue.push({kind, data});
    if (Module.tkLoop) Module.tkLoop.wake();
  };
  if (typeof EventSource === 'undefined') return push(6, '');
  const source = new EventSource(UTF8ToString(url));
  entry.source = source;
  source.onopen = () => push(1, '');
  source.onmessage = (e) => push(2, e.data);
  source.addEventListener('end', (e) => { source.close(); push(3, e.data); });
  source.onerror = () => push(source.readyState === EventSource.CLOSED ? 5 : 4, '');
});

EM_JS(void, tk_live_close, (int id), {
  const entry = Module.tkLive && Module.tkLive.get(id);
  if (!entry) return;
  if (entry.source) entry.source.close();
  Module.tkLive.delete(id);
});

// The kind of the stream's next message (0 when none) and its text's length in bytes.
EM_JS(int, tk_live_next, (int id, int* length), {
  const entry = Module.tkLive && Module.tkLive.get(id);
  if (!entry || !entry.queue.length) return 0;
  entry.current = entry.queue.shift();
  HEAP32[length >> 2] = lengthBytesUTF8(entry.current.data);
  return entry.current.kind;
});

EM_JS(void, tk_live_take, (int id, char* text, int capacity), {
  const entry = Module.tkLive.get(id);
  stringToUTF8(entry.current.data, text, capacity);
  entry.current = null;
});
// clang-format on

namespace platform {
namespace {

enum Message { kNone, kOpen, kEvent, kEnd, kError, kClosed, kMissing };

// Errors in a row without the stream opening, after which polling takes over for good.
constexpr int kFailuresBeforePolling = 5;
// Connections the browser gave up on, after which polling takes over for good.
constexpr int kClosedBeforePolling = 3;

class WebLiveStream : public LiveEventStream {
 public:
  WebLiveStream(std::string tableUrl, LiveStreamHandlers handlers)
      : tableUrl_(std::move(tableUrl)), feed_(std::move(handlers)) {
    OpenSource();
  }
  ~WebLiveStream() override { CloseSource(); }

  void Update(double now) override {
    if (sourceId_) Drain();
    if (poller_ && !feed_.Ended()) {
      poller_->Update(now);
      if (poller_->Answered() && !pollForGood_) {
        poller_.reset();
        OpenSource();
      }
    }
  }

  double DueIn(double now) const override {
    // An open EventSource's messages wake the loop themselves.
    if (sourceId_) return 1e300;
    return poller_ ? poller_->DueIn(now) : 1e300;
  }

 private:
  void OpenSource() {
    static int nextId = 0;
    sourceId_ = ++nextId;
    std::string url = tableUrl_ + "/events";
    if (feed_.LastSeq() > 0) url += "?last_event_id=" + std::to_string(feed_.LastSeq());
    tk_live_open(sourceId_, url.c_str());
  }

  void CloseSource() {
    if (sourceId_) tk_live_close(sourceId_);
    sourceId_ = 0;
  }

  void Poll(bool forGood) {
    CloseSource();
    pollForGood_ = forGood;
    poller_ = std::make_unique<detail::LivePoller>(tableUrl_, feed_);
  }

  void Drain() {
    int length = 0;
    for (int kind; sourceId_ && (kind = tk_live_next(sourceId_, &length)) != kNone;) {
      std::string text(length + 1, '\0');
      tk_live_take(sourceId_, text.data(), length + 1);
      text.resize(length);
      Handle(kind, text);
    }
  }

  void Handle(int kind, const std::string& text) {
    switch (kind) {
      case kOpen:
        failures_ = 0;
        feed_.Link(LiveLink::Connected);
        return;
      case kEvent: return feed_.Event(text);
      case kEnd:
        CloseSource();
        return feed_.End(detail::EndReason(nlohmann::json::parse(text, nullptr, false)));
      case kError:
        feed_.Link(LiveLink::Reconnecting);
        if (++failures_ >= kFailuresBeforePolling) Poll(true);
        return;
      case kClosed:
        feed_.Link(LiveLink::Reconnecting);
        return Poll(++closed_ >= kClosedBeforePolling);
      case kMissing: return Poll(true);
    }
  }

  std::string tableUrl_;
  detail::LiveFeed feed_;
  std::unique_ptr<detail::LivePoller> poller_;
  int sourceId_ = 0;
  int failures_ = 0;
  int closed_ = 0;
  bool pollForGood_ = false;
};

}  // namespace

std::unique_ptr<LiveEventStream> LiveEventStream::Open(std::string tableUrl, LiveStreamHandlers handlers) {
  return std::make_unique<WebLiveStream>(std::move(tableUrl), std::move(handlers));
}

}  // namespace platform
