#pragma once
// The owner's live table: asks the service for one, tells it every change of the game on the
// play screen as events, in order, and stops when the game ends or the owner stops sharing.
// Lives on a root kept across screens, like the upload outbox.
//
//   StartLiveShare(engine);                          // once at start
//   LiveShare::Instance()->Begin();                  // "Compartilhar ao vivo"
//   share->SetSource([this] { return StateOfThisScreen(); });   // the play screen, while shown
//   share->EndGame(lastState);                       // the game ended
//
// Contract:
// - Begin posts /live.json (with UserToken when signed in); Creating, then On, or Off with a
//   notice in Portuguese (TakeNotice).
// - While On, the source is read every kTellEverySeconds and what changed since the last
//   read becomes events (live/live_changes.h), so a burst of point changes sends at most a few
//   events a second and the latest points always go. Events are numbered, kept in the data
//   folder (live/live_table_file.h) before they are sent, and sent one at a time, oldest
//   first, with "Live-Owner-Key". 200 and 201 count as sent. A transport failure, 408 or a
//   5xx keeps the event and retries after a delay that doubles from kFirstDelaySeconds to
//   kLongestDelaySeconds; a 429 waits what its Retry-After says. 410, 404, 403 and 409 end the
//   sharing with a notice; 400 and 413 drop the one event (an error line) and go on.
// - Stop drops what is unsent and deletes the table on the service (DELETE, retried the same
//   way), which ends the followers' view. An "end" sent or a table deleted removes the file.
// - A killed app takes up the same table at start: the code, the key, the next number, the
//   unsent events and what followers were told come back from the file.
#include <functional>
#include <optional>
#include <string>

#include "live/live_table_file.h"
#include "platform/net/http_client.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

class LiveShare : public platform::Component {
 public:
  static constexpr const char* kFileName = "LiveTable.json";
  static constexpr const char* kOwnerKeyHeader = "Live-Owner-Key";
  static constexpr double kTellEverySeconds = 0.3;
  static constexpr double kFirstDelaySeconds = 1;
  static constexpr double kLongestDelaySeconds = 30;
  static constexpr const char* kCannotStartNotice = "Não foi possível compartilhar ao vivo agora. Tente de novo.";
  static constexpr const char* kEndedNotice = "O compartilhamento ao vivo terminou: a mesa foi encerrada no serviço.";
  static constexpr const char* kNotOwnerNotice =
      "O compartilhamento ao vivo parou: o serviço não reconhece mais este aparelho como dono da mesa.";
  static constexpr const char* kStillStoppingNotice =
      "A mesa ao vivo anterior ainda está sendo encerrada. Tente de novo em instantes.";
  static constexpr const char* kRefusedNotice = "O compartilhamento ao vivo parou: a mesa não aceita mais mudanças deste jogo.";

  enum class Status { Off, Creating, On };
  using Source = std::function<std::optional<LiveState>()>;

  // The running instance, null before StartLiveShare.
  static LiveShare* Instance();
  // The wait after `failures` failed attempts in a row (failures >= 1).
  static double DelayAfter(int failures);

  Status GetStatus() const;
  // The followers' address (service address + /mesa/CODE), empty unless On.
  std::string Link() const;
  // Events kept and not yet acknowledged.
  std::size_t Unsent() const { return table_ ? table_->pending.size() : 0; }

  void Begin();
  void Stop();
  // What the play screen shows; null when it is gone. Read while On.
  void SetSource(Source source) { source_ = std::move(source); }
  // The game ended: `last` is told at once, then the "end".
  void EndGame(const LiveState& last);
  // Why sharing stopped or could not start, once; empty when nothing to say.
  std::string TakeNotice();

  void Awake() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "LiveShare"; }

 private:
  static std::filesystem::path File();
  void Created(const platform::HttpResponse& reply);
  void Tell(const LiveState& now);
  void Push(const LiveEventBody& body);
  void Save();
  // An "end" is queued or the owner stopped: nothing more is told.
  bool Closing() const;
  void SendNext();
  void EventReply(const platform::HttpResponse& reply);
  void StopReply(const platform::HttpResponse& reply);
  void RetryLater(const platform::HttpResponse& reply);
  // Sharing is over: the file goes, and `notice` is for the user.
  void Finish(std::string notice);

  std::optional<LiveTable> table_;
  bool creating_ = false;
  Source source_;
  std::string notice_;
  platform::RequestHandle request_;
  int failures_ = 0;
  double nextSend_ = 0;
  double nextTell_ = 0;
};

// Makes the live share on a root of its own, kept across screens; a second call changes nothing.
void StartLiveShare(platform::Engine& engine);

}  // namespace Vessora::Tallykeep::V2
