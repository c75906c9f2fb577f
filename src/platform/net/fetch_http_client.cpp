// HTTP in the browser: each request is a fetch() with an AbortController, so cancelling one
// really stops it and nothing completes into freed memory. The JavaScript side queues the
// finished requests; Poll() takes them on the main loop and calls back as natively.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "platform/net/http_engine.h"

// clang-format off
EM_JS(void, tk_fetch_start, (int id, const char* method, const char* url, const char* headers, const char* body,
                             int bodyLength, int headersMs, int stallMs, double maxBytes), {
  const tk = Module.tkFetch || (Module.tkFetch = {live: new Map(), done: []});
  const controller = new AbortController();
  const entry = {controller, timer: 0};
  tk.live.set(id, entry);
  const finish = (status, bytes, error, retryAfter) => {
    clearTimeout(entry.timer);
    if (tk.live.get(id) !== entry) return;  // cancelled, or already ended by a time-out
    tk.live.delete(id);
    tk.done.push({id, status, bytes, error, retryAfter: retryAfter || 0});
    if (Module.tkLoop) Module.tkLoop.wake();  // the page's loop may be asleep
  };
  const fail = (error) => { finish(0, null, error); controller.abort(); };
  const arm = (ms, error) => { clearTimeout(entry.timer); entry.timer = setTimeout(() => fail(error), ms); };
  const verb = UTF8ToString(method);
  const init = {method: verb, headers: JSON.parse(UTF8ToString(headers)), signal: controller.signal,
                redirect: 'follow', cache: 'no-store', credentials: 'same-origin'};
  if (verb !== 'GET' && verb !== 'HEAD') init.body = HEAPU8.slice(body, body + bodyLength);
  arm(headersMs, 'Connection timed out after ' + headersMs + ' milliseconds');
  const stalled = 'Operation too slow. Less than 1 bytes/sec transferred the last ' + stallMs / 1000 + ' seconds';
  fetch(UTF8ToString(url), init).then(async (response) => {
    if (Number(response.headers.get('Content-Length')) > maxBytes) return fail('reply too large');
    arm(stallMs, stalled);
    const chunks = [];
    let total = 0;
    const reader = response.body ? response.body.getReader() : null;
    for (;;) {
      // A response without a body stream counts as done at once and finishes with zero bytes,
      // which is a success with an empty body rather than an error.
      const part = reader ? await reader.read() : {done: true};
      if (part.done) break;
      // Counted before the chunk is kept: with maxBytes 10, chunks of 6 and 5 bytes make 11 and
      // fail without storing the second.
      total += part.value.length;
      if (total > maxBytes) return fail('reply too large');
      chunks.push(part.value);
      // Each chunk restarts the timer, so stallMs bounds the gap between chunks and not the whole
      // transfer.
      arm(stallMs, stalled);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    const after = response.headers.get('Retry-After') || '';
    const seconds = /^[0-9]+$/.test(after) ? Number(after) : Math.max(0, Math.ceil((Date.parse(after) - Date.now()) / 1000) || 0);
    finish(response.status, bytes, "", Math.min(seconds, 86400));
  }).catch((error) => finish(0, null, String(error && error.message || error)));
});

// The entry leaves the live map before abort(), because the abort rejects the fetch and its catch
// calls finish(), which queues nothing once the entry is gone. A request that has already finished
// has no live entry, so this returns early and Poll() drops its reply.
EM_JS(void, tk_fetch_cancel, (int id), {
  const tk = Module.tkFetch;
  const entry = tk && tk.live.get(id);
  if (!entry) return;
  tk.live.delete(id);
  clearTimeout(entry.timer);
  entry.controller.abort();
});

// The next finished request: its id (0 when none), status, Retry-After and reply length; then
// its bytes.
EM_JS(int, tk_fetch_next, (int* status, int* retryAfter, int* length), {
  const tk = Module.tkFetch;
  if (!tk || !tk.done.length) return 0;
  tk.current = tk.done.shift();
  HEAP32[status >> 2] = tk.current.status;
  HEAP32[retryAfter >> 2] = tk.current.retryAfter;
  HEAP32[length >> 2] = tk.current.bytes ? tk.current.bytes.length : -1;
  return tk.current.id;
});

// Must follow a tk_fetch_next that returned an id, which sets tk.current and reports the length
// that `bytes` must have room for. Error text is cut to errorCapacity, its closing NUL included.
EM_JS(void, tk_fetch_take, (char* bytes, char* error, int errorCapacity), {
  const tk = Module.tkFetch;
  if (tk.current.bytes) HEAPU8.set(tk.current.bytes, bytes);
  else stringToUTF8(tk.current.error || 'network error', error, errorCapacity);
  tk.current = null;
});
// clang-format on

namespace platform::detail {
namespace {

bool IsWebAddress(const std::string& url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

struct Transfer {
  HttpClient::Callback onDone;
  // Empty while the JavaScript side still has the request; once set, the transfer only waits for
  // its callback, and cancelling it needs no call into JavaScript.
  std::optional<HttpResponse> response;
};

// Keeps callbacks and replies on the C++ side, keyed by the same id the JavaScript side uses. An
// id goes from Start() to the browser, comes back through tk_fetch_next in Poll(), and leaves
// transfers_ just before its callback runs.
class FetchEngine final : public HttpEngine {
 public:
  ~FetchEngine() override {
    for (auto& [id, transfer] : transfers_)
      if (!transfer.response) tk_fetch_cancel(int(id));
  }

  uint64_t Start(HttpRequest request, HttpClient::Callback onDone) override {
    uint64_t id = nextId_++;
    // The entry exists before the checks, so a refused request also has a place for its callback
    // and error.
    Transfer& transfer = transfers_[id];
    transfer.onDone = std::move(onDone);
    if (!IsValidRequest(request)) return Fail(id, "invalid request method or header");
    if (!IsWebAddress(request.url)) return Fail(id, "Protocol not supported or disabled");
    // An array of pairs, such as [["Accept","text/plain"]], keeps the headers in order and allows
    // a name to repeat, which an object would not.
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.headers) headers.push_back({name, value});
    // A stall limit of 0 s becomes 1000 ms; the default 30 s gives 30000.
    int stallMs = int(std::max<int64_t>(1, limits.stall.count()) * 1000);
    // The pointers need to live only during this call, as the JavaScript copies the strings and
    // slices the body before it returns. The wait for the response headers gets both limits
    // together, by default 10000 + 30000 = 40000 ms.
    tk_fetch_start(int(id), request.method.c_str(), request.url.c_str(), headers.dump().c_str(), request.body.data(),
                   int(request.body.size()), int(limits.connect.count()) + stallMs, stallMs,
                   double(request.maxReplyBytes));
    return id;
  }

  void Cancel(uint64_t id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // A request with a response is no longer running; its id may stay in finished_, where the
    // lookup in Poll() skips it.
    if (!it->second.response) tk_fetch_cancel(int(id));
    transfers_.erase(it);
  }

  bool Pending(uint64_t id) const override { return transfers_.contains(id); }
  bool Busy() const override { return !transfers_.empty(); }

  // The browser runs the transfers; waiting here would only block its event loop.
  void Poll(int) override {
    int status = 0, retryAfter = 0, length = 0;
    // Zero ends the loop, which is why ids start at 1.
    while (int id = tk_fetch_next(&status, &retryAfter, &length)) {
      HttpResponse response;
      std::string error(256, '\0');
      // Sized before the take, which copies exactly this many bytes into it. A length of -1 marks
      // a failure and leaves the body empty.
      if (length >= 0) response.body.resize(size_t(length));
      tk_fetch_take(response.body.data(), error.data(), int(error.size()));
      // Zero bytes is still a reply, so the test is on -1 and not on an empty body. For an error,
      // c_str() drops the unused rest of the 256-byte buffer.
      if (length >= 0) response.status = status, response.retryAfterSeconds = retryAfter;
      else response = NetworkError(error.c_str());
      auto it = transfers_.find(uint64_t(id));
      // Cancelled after JavaScript had queued it: the reply has been taken off the queue and is
      // dropped here.
      if (it == transfers_.end()) continue;
      it->second.response = std::move(response);
      finished_.push_back(uint64_t(id));
    }
    DeliverFinished(finished_, [this](uint64_t id) -> std::optional<Completion> {
      auto it = transfers_.find(id);
      if (it == transfers_.end()) return std::nullopt;
      Completion completion(std::move(it->second.onDone), std::move(*it->second.response));
      // Erased before the callback runs, so inside it the request is no longer pending and the
      // callback may start or cancel others without touching this entry.
      transfers_.erase(it);
      return completion;
    });
  }

 private:
  // Stores the error and queues the id without calling back, so the request stays pending until
  // the next Poll() delivers it.
  uint64_t Fail(uint64_t id, std::string error) {
    transfers_[id].response = NetworkError(std::move(error));
    finished_.push_back(id);
    return id;
  }

  std::unordered_map<uint64_t, Transfer> transfers_;
  std::deque<uint64_t> finished_;
  uint64_t nextId_ = 1;
};

}  // namespace

std::shared_ptr<HttpEngine> HttpEngine::Make() { return std::make_shared<FetchEngine>(); }

}  // namespace platform::detail
