/*
 * Runs requests on one libcurl multi handle, driven from Poll(). Start() builds a Transfer and
 * adds its easy handle to the multi; Poll() lets curl move data, turns its completion messages
 * into responses and queues their ids, then hands each callback out through Take(). Requests that
 * fail early skip curl but join the same queue, so they are delivered the same way. An easy handle
 * must leave the multi before its Transfer is destroyed.
 */
#include "platform/net/http_client.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/net/curl_library.h"
#include "platform/net/http_engine.h"

namespace platform {
namespace detail {
namespace {

// Curl holds pointers to this object, its error buffer and its request body, so it must keep its
// address while the transfer runs. The engine therefore keeps it behind a unique_ptr, which can
// move between owners without moving the object.
struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool inMulti = false;
  // Curl reads the body from here without copying it, so it must stay unchanged until the transfer
  // ends.
  std::string requestBody;
  std::string reply;
  size_t maxReplyBytes = 0;
  bool replyTooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  HttpClient::Callback onDone;
  std::optional<HttpResponse> response;

  // The easy handle goes first because it still refers to the header list.
  ~Transfer() {
    if (easy) CurlLibrary::Get()->easy_cleanup(easy);
    if (headers) CurlLibrary::Get()->slist_free_all(headers);
  }
};

size_t AppendReply(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // Subtracting instead of adding cannot overflow, as reply never grows past maxReplyBytes. With a
  // limit of 100 and 90 bytes held, 10 more fit and 11 end the transfer.
  if (bytes > transfer->maxReplyBytes - transfer->reply.size()) {
    transfer->replyTooLarge = true;
    return 0;  // any short count makes curl end the transfer
  }
  transfer->reply.append(data, bytes);
  return bytes;
}

// CURLE_OK means that a reply arrived, so a 404 or 500 also takes the first branch and keeps its
// body. The reply is moved out, so call this once for each transfer.
HttpResponse ResponseOf(Transfer& transfer, CURLcode code) {
  if (code == CURLE_OK) {
    HttpResponse response;
    CurlLibrary::Get()->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    curl_off_t retryAfter = 0;
    // A curl that does not know this query returns an error, and the field then stays 0.
    if (CurlLibrary::Get()->easy_getinfo(transfer.easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK)
      response.retryAfterSeconds = static_cast<long>(retryAfter);
    response.body = std::move(transfer.reply);
    return response;
  }
  // The flag is needed because curl reports the short count from AppendReply as a plain write
  // error; the other code comes from a declared size above the limit.
  if (transfer.replyTooLarge || code == CURLE_FILESIZE_EXCEEDED) return NetworkError(kReplyTooLarge);
  // Curl may leave the buffer empty, so the general text for the code stands in.
  return NetworkError(transfer.errorText[0] ? transfer.errorText : CurlLibrary::Get()->easy_strerror(code));
}

}  // namespace

class CurlEngine final : public HttpEngine {
 public:
  ~CurlEngine() override {
    for (auto& [id, transfer] : transfers_) Detach(*transfer);
    // Cleared here, not left to the member's own destruction, so the easy handles are freed before
    // the multi handle.
    transfers_.clear();
    if (multi_) curl_->multi_cleanup(multi_);
  }

  uint64_t Start(HttpRequest request, HttpClient::Callback onDone) override {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->onDone = std::move(onDone);
    // The checks run in this order so that an invalid request does not load the library. Each
    // failure still stores the transfer below, to be delivered by Poll().
    if (!IsValidRequest(request)) {
      Fail(*transfer, "invalid request method or header");
    } else if (!Loaded()) {
      Fail(*transfer, "no HTTP library");
    } else if (!Configure(*transfer, std::move(request))) {
      Fail(*transfer, "could not start the request");
    }
    uint64_t id = transfer->id;
    transfers_.emplace(id, std::move(transfer));
    return id;
  }

  // Detaching stops the transfer at once. An id already in finished_ is left there, and Take()
  // finds nothing for it.
  void Cancel(uint64_t id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Detach(*it->second);
    transfers_.erase(it);
  }

  bool Pending(uint64_t id) const override { return transfers_.contains(id); }
  bool Busy() const override { return !transfers_.empty(); }

  void Poll(int maxWaitMs) override {
    if (multi_) {
      int running = 0;
      curl_->multi_perform(multi_, &running);
      CollectFinished();
      // Waits only when a transfer is running and nothing is ready, so a finished or refused
      // request is not held back by maxWaitMs. The second perform handles whatever ended the wait.
      if (maxWaitMs > 0 && running > 0 && finished_.empty()) {
        curl_->multi_poll(multi_, nullptr, 0, maxWaitMs, nullptr);
        curl_->multi_perform(multi_, &running);
        CollectFinished();
      }
    }
    DeliverFinished(finished_, [this](uint64_t id) { return Take(id); });
  }

 private:
  // The library is loaded with the first request.
  bool Loaded() {
    // The multi handle is made once and shared by later requests; while it is null, each Start()
    // tries again.
    if (!multi_ && (curl_ = CurlLibrary::Get())) multi_ = curl_->multi_init();
    return multi_ != nullptr;
  }

  bool Configure(Transfer& transfer, HttpRequest request) {
    transfer.easy = curl_->easy_init();
    if (!transfer.easy) return false;
    CURL* easy = transfer.easy;
    transfer.maxReplyBytes = request.maxReplyBytes;
    transfer.requestBody = std::move(request.body);

    curl_->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendReply);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Keeps curl from using signals for time-outs, which would affect the whole process.
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // At least 1, since 0 would switch the stall check off.
    curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(limits.stall.count())));
    if (request.withDeadline) curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.deadline.count()));
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    // Every coding this curl decodes is offered (the service gzips its lists); the reply's limit
    // above counts the bytes as decoded.
    curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

    if (request.method == "GET") {
      curl_->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      // POSTFIELDS below already makes the request a POST; this changes only the verb, so a PUT
      // carries its body the same way.
      if (request.method != "POST") curl_->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      // With the size given, curl does not look for a closing NUL, so binary bodies go out whole
      // and an empty one has length 0.
      curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.requestBody.size()));
      curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.requestBody.data());
    }

    // Without this curl pauses large bodies for a "100 Continue" the server may never send.
    transfer.headers = curl_->slist_append(transfer.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
      // "Name;" is curl's way of sending a header with empty text.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      transfer.headers = curl_->slist_append(transfer.headers, line.c_str());
    }
    // Curl keeps the pointer and not a copy, so the list stays in the Transfer until the easy
    // handle is gone.
    curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);

    if (curl_->multi_add_handle(multi_, easy) != CURLM_OK) return false;
    // Set only after the add succeeded, so Detach() does not remove a handle the multi never had.
    transfer.inMulti = true;
    return true;
  }

  std::optional<Completion> Take(uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return std::nullopt;  // cancelled after it finished
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    // The Transfer, with its curl handle, is destroyed on return, before DeliverFinished runs the
    // callback.
    return Completion(std::move(transfer->onDone), std::move(*transfer->response));
  }

  void Fail(Transfer& transfer, std::string error) {
    transfer.response = NetworkError(std::move(error));
    finished_.push_back(transfer.id);
  }

  void Detach(Transfer& transfer) {
    if (transfer.inMulti) curl_->multi_remove_handle(multi_, transfer.easy);
    transfer.inMulti = false;
  }

  void CollectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied out first, because the message is no longer valid once Detach() removes its handle.
      // The easy handle itself lives on, so ResponseOf can still query it.
      CURLcode code = message->data.result;
      Transfer* transfer = nullptr;
      curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      Detach(*transfer);
      transfer->response = ResponseOf(*transfer, code);
      finished_.push_back(transfer->id);
    }
  }

  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::deque<uint64_t> finished_;
  uint64_t nextId_ = 1;
};

}  // namespace detail

std::shared_ptr<detail::HttpEngine> detail::HttpEngine::Make() { return std::make_shared<CurlEngine>(); }

}  // namespace platform
