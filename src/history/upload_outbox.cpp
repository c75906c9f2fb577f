#include "history/upload_outbox.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/account_session.h"
#include "core/web_service.h"
#include "history/history_store.h"
#include "platform/core/log.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr const char* kGamblingResource = "/gambling.json";

std::weak_ptr<Component>& RunningOutbox() {
  static std::weak_ptr<Component> outbox;
  return outbox;
}

int64_t Now() { return Clock::NowUtc().UnixSeconds(); }

bool IsWorthRetrying(long status) { return status == 408 || status == 429 || status >= 500; }

}  // namespace

UploadOutbox* UploadOutbox::Instance() { return static_cast<UploadOutbox*>(RunningOutbox().lock().get()); }

void UploadOutbox::SendSoon() {
  if (UploadOutbox* outbox = Instance()) outbox->nextLook_ = 0;
}

int64_t UploadOutbox::DelayAfter(int attempts) {
  int64_t delay = kFirstDelaySeconds;
  for (int i = 1; i < attempts && delay < kLongestDelaySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestDelaySeconds);
}

void UploadOutbox::Awake() {
  RunningOutbox() = Weak();
  if (HistoryStore* store = HistoryStore::Shared()) store->MakeWaitingDue();
}

void UploadOutbox::OnApplicationPause(bool paused) {
  if (paused) return;
  if (HistoryStore* store = HistoryStore::Shared()) store->MakeWaitingDue();
  SendSoon();
}

void UploadOutbox::Update(float) {
  if (Sending() || Clock::MonotonicSeconds() < nextLook_) return;
  nextLook_ = Clock::MonotonicSeconds() + kLookEverySeconds;
  if (AccountSession::IsSignedIn() && GameManager::HasInstance()) SendNext();
}

void UploadOutbox::SendNext() {
  HistoryStore* store = HistoryStore::Shared();
  if (!store) return;
  std::optional<StoredGame> game = store->NextDue(Now());
  if (!game) return;
  HttpRequest request = MakeHttpRequest({"POST", kGamblingResource, game->record, true});
  request.headers.emplace_back(kIdempotencyHeader, game->clientId);
  const int64_t id = game->id;
  const int attempts = game->attempts + 1;
  request_ = HttpClient::Shared().Send(std::move(request),
                                       [this, id, attempts](HttpResponse reply) { HandleReply(id, attempts, reply); });
}

void UploadOutbox::HandleReply(int64_t id, int attempts, const HttpResponse& reply) {
  HistoryStore* store = HistoryStore::Shared();
  if (!store) return;
  if (!reply.networkError && IsSuccessStatus(reply.status)) {
    LogReply("Gambling Response: ", reply.body);
    store->MarkSent(id);
    nextLook_ = 0;  // the next waiting game goes at once
    return;
  }
  if (reply.networkError) {
    Log::Error(reply.error);
  } else {
    Log::Error(WithoutUserToken(reply.body));
  }
  if (reply.networkError || IsWorthRetrying(reply.status)) {
    store->Postpone(id, attempts, Now() + DelayAfter(attempts));
  } else if (reply.status == 401) {
    store->UnqueueWaiting();
  } else {
    store->MarkRefused(id);
  }
}

void StartUploadOutbox(Engine& engine) {
  if (UploadOutbox::Instance()) return;
  engine.InstantiateKept([](Object& root) { root.AddComponent<UploadOutbox>(); }, "UploadOutbox");
}

}  // namespace Vessora::Tallykeep::V2
