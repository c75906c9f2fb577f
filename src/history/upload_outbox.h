#pragma once
// Sends the games waiting in the history to the web service, one at a time, oldest first,
// for as long as the app runs.
//
//   StartUploadOutbox(engine);               // once at start, beside the app core
//   KeepFinishedGame(...); UploadOutbox::SendSoon();   // a game was just queued
//
// Contract:
// - Only while signed in. Each game goes as today's upload (POST <base>/gambling.json, the
//   record's JSON text, the stored "UserToken") with "Idempotency-Key: <client id>", so a
//   repeat after a lost reply stores nothing new on the service. The id in the service's reply
//   is kept with the game.
// - A sent game corrected later goes again as a correction (PUT <base>/gambling/<id>.json, the
//   corrected record), with the same retries; a repeat is harmless as it replaces the copy. A
//   404 (the service no longer has it for this user) marks it refused.
// - A reply below 202 marks the game sent. A transport failure, a time-out, 408, 429 or a 5xx
//   keeps it waiting, retried after a delay that doubles from kFirstDelaySeconds up to
//   kLongestDelaySeconds. 401 (the token ended) keeps it waiting for its account; any other
//   refusal marks it refused, kept here and not sent again.
// - A game goes only under the account that played it (AccountSession::Account): signing in
//   to another account, with or without signing out, leaves it waiting for its own.
// - At start and when the app comes back to the foreground every waiting game is due at once;
//   the queue is looked at every kLookEverySeconds while the app runs.
// - A game the history could not keep is sent from memory the same way; it is lost only if
//   the app ends before the service has it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

class UploadOutbox : public platform::Component {
 public:
  static constexpr const char* kIdempotencyHeader = "Idempotency-Key";
  static constexpr double kLookEverySeconds = 5;
  static constexpr int64_t kFirstDelaySeconds = 15;
  static constexpr int64_t kLongestDelaySeconds = 300;

  // The running outbox, null before StartUploadOutbox.
  static UploadOutbox* Instance();
  // Looks at the queue on the next frame.
  static void SendSoon();
  // A finished game the history could not keep (its database unusable or the disk full): sent
  // from memory under its client id, with the same retries, while the app runs.
  static void SendUnkept(std::string record, std::string clientId);
  // The history has kept that game after all: it goes from there.
  static void ForgetUnkept(const std::string& clientId);
  // The wait after `attempts` failed attempts in a row (attempts >= 1).
  static int64_t DelayAfter(int attempts);
  bool Sending() const { return request_.Pending(); }

  void Awake() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "UploadOutbox"; }

 private:
  struct Unkept {
    std::string record;
    std::string clientId;
    std::string account;
    int attempts = 0;
    int64_t nextAttemptAt = 0;
  };
  // Of the history's queue, or, with id 0, of the unkept games.
  struct Attempt {
    int64_t id = 0;
    std::string clientId;
    int attempts = 0;
    std::string record;
    std::string serviceId;  // non-empty: a correction of the service's copy
  };

  void MakeQueueDue();
  void SendNext();
  void Send(Attempt sending);
  void HandleReply(const Attempt& sent, const platform::HttpResponse& reply);
  void Retry(const Attempt& sent, int64_t at);
  void Drop(const Attempt& sent);

  platform::RequestHandle request_;
  std::vector<Unkept> unkept_;
  double nextLook_ = 0;
};

// Makes the outbox on a root of its own, kept across screens; a second call changes nothing.
void StartUploadOutbox(platform::Engine& engine);

}  // namespace Vessora::Tallykeep::V2
