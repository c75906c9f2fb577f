/*
 * Drives the upload queue from the frame loop. Update looks for a due game every few seconds,
 * SendNext picks one from the history or, failing that, from the games held in memory, and Send
 * passes the reply to HandleReply, which marks, postpones or drops the game. An Attempt carries a
 * copy of what was sent, and its id 0 marks a game from memory. Only one request is out at a time.
 */
#include "history/upload_outbox.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/account_session.h"
#include "core/web_service.h"
#include "history/history_store.h"
#include "history/unkept_games.h"
#include "platform/core/log.h"
#include "platform/data/json_value.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr const char* kGamblingResource = "/gambling.json";

// A weak reference, so it does not keep the component alive and Instance gives null once it is
// gone.
std::weak_ptr<Component>& RunningOutbox() {
  static std::weak_ptr<Component> outbox;
  return outbox;
}

int64_t Now() { return Clock::NowUtc().UnixSeconds(); }

bool IsWorthRetrying(long status) { return status == 408 || status == 429 || status >= 500; }

// The service's ids are decimal; anything else never reaches a request path.
bool IsServiceId(const std::string& id) {
  return !id.empty() && id.size() <= 18 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty when the reply is not JSON or has no usable id; the game still counts as sent.
std::string ServiceIdIn(const std::string& body) {
  std::optional<JsonValue> reply = JsonValue::Parse(body);
  std::optional<std::string> id = reply ? reply->GetString("id") : std::nullopt;
  return id && IsServiceId(*id) ? *id : std::string();
}

}  // namespace

UploadOutbox* UploadOutbox::Instance() { return static_cast<UploadOutbox*>(RunningOutbox().lock().get()); }

// Zero puts the next look in the past, so the next Update passes its time check.
void UploadOutbox::SendSoon() {
  if (UploadOutbox* outbox = Instance()) outbox->nextLook_ = 0;
}

// Gives 15, 30, 60, 120, 240, then 300 for every later attempt. The loop ends once the limit is
// reached, so a large count can't overflow the delay.
int64_t UploadOutbox::DelayAfter(int attempts) {
  int64_t delay = kFirstDelaySeconds;
  for (int i = 1; i < attempts && delay < kLongestDelaySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestDelaySeconds);
}

void UploadOutbox::Awake() {
  RunningOutbox() = Weak();
  MakeQueueDue();
}

void UploadOutbox::OnApplicationPause(bool paused) {
  if (paused) return;
  MakeQueueDue();
  SendSoon();
}

void UploadOutbox::MakeQueueDue() {
  HistoryStore* store = HistoryStore::Shared();
  if (!store) return;
  // Finished games that could not be kept before (a full disk, say) join the queue first.
  if (HasHeldGames()) StoreHeldGames(*store);
  // Comes after the held games are stored, so that they become due with the rest.
  store->MakeWaitingDue();
}

void UploadOutbox::Update(float) {
  // The looks are timed by the monotonic clock, which a change of the phone's time does not
  // disturb; retry times are in UTC seconds because the history stores them.
  if (Sending() || Clock::MonotonicSeconds() < nextLook_) return;
  nextLook_ = Clock::MonotonicSeconds() + kLookEverySeconds;
  if (AccountSession::IsSignedIn() && GameManager::HasInstance()) SendNext();
}

void UploadOutbox::SendUnkept(std::string record, std::string clientId) {
  UploadOutbox* outbox = Instance();
  if (!outbox) return;
  // The account is noted now, since another may be signed in by the time the game goes.
  outbox->unkept_.push_back({std::move(record), std::move(clientId), AccountSession::Account()});
  SendSoon();
}

void UploadOutbox::ForgetUnkept(const std::string& clientId) {
  if (UploadOutbox* outbox = Instance()) outbox->Drop({0, clientId});
}

void UploadOutbox::SendNext() {
  if (HistoryStore* store = HistoryStore::Shared()) {
    if (std::optional<StoredGame> game = store->NextDue(Now(), AccountSession::Account())) {
      const bool correction = game->upload == UploadState::Correcting && IsServiceId(game->serviceId);
      Send({game->id, game->clientId, game->attempts + 1, game->record, correction ? game->serviceId : ""});
      return;
    }
  }
  // Reached only when the history has nothing due. A game noted without an account goes under
  // whichever is signed in.
  for (const Unkept& game : unkept_)
    if (game.nextAttemptAt <= Now() && (game.account.empty() || game.account == AccountSession::Account())) {
      Send({0, game.clientId, game.attempts + 1, game.record, ""});
      return;
    }
}

void UploadOutbox::Send(Attempt sending) {
  HttpRequest request;
  // Without a service id the game is created, and the client id lets the service recognise a
  // repeat. With one, the PUT replaces the copy and needs no such header.
  if (sending.serviceId.empty()) {
    request = MakeHttpRequest({"POST", kGamblingResource, sending.record, true});
    request.headers.emplace_back(kIdempotencyHeader, sending.clientId);
  } else {
    request = MakeHttpRequest({"PUT", "/gambling/" + sending.serviceId + ".json", sending.record, true});
  }
  // `sending` is captured by value because the reply arrives after this call has returned.
  request_ = HttpClient::Shared().Send(std::move(request),
                                       [this, sending](HttpResponse reply) { HandleReply(sending, reply); });
}

void UploadOutbox::HandleReply(const Attempt& sent, const HttpResponse& reply) {
  if (!reply.networkError && IsSuccessStatus(reply.status)) {
    LogReply("Gambling Response: ", reply.body);
    if (sent.id == 0) {
      Drop(sent);
    } else if (HistoryStore* store = HistoryStore::Shared()) {
      // Hands over the record that was sent, as the row may have been corrected while the request
      // was out.
      store->MarkSent(sent.id, ServiceIdIn(reply.body), sent.record);
    }
    nextLook_ = 0;  // the next waiting game goes at once
    return;
  }
  Log::Error(reply.networkError ? reply.error : WithoutUserToken(reply.body));
  HistoryStore* store = sent.id == 0 ? nullptr : HistoryStore::Shared();
  if (reply.networkError || IsWorthRetrying(reply.status)) {
    // The count already includes this attempt, so a first failure waits 15 seconds.
    Retry(sent, Now() + DelayAfter(sent.attempts));
  } else if (reply.status == 401) {
    Retry(sent, Now() + kLongestDelaySeconds);  // the game waits for its account's next sign-in
  } else if (store) {
    store->MarkRefused(sent.id);
  } else if (sent.id == 0) {
    Drop(sent);
  }
}

void UploadOutbox::Retry(const Attempt& sent, int64_t at) {
  if (sent.id != 0) {
    if (HistoryStore* store = HistoryStore::Shared()) store->Postpone(sent.id, sent.attempts, at);
    return;
  }
  // Finds nothing if ForgetUnkept removed the game during the request, and it is then not tried
  // again from here.
  for (Unkept& game : unkept_)
    if (game.clientId == sent.clientId) game.attempts = sent.attempts, game.nextAttemptAt = at;
}

void UploadOutbox::Drop(const Attempt& sent) {
  std::erase_if(unkept_, [&](const Unkept& game) { return game.clientId == sent.clientId; });
}

void StartUploadOutbox(Engine& engine) {
  if (UploadOutbox::Instance()) return;
  engine.InstantiateKept([](Object& root) { root.AddComponent<UploadOutbox>(); }, "UploadOutbox");
}

}  // namespace Vessora::Tallykeep::V2
