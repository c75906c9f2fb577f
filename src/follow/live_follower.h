#pragma once
// Follower mode: the one object of the run that follows a live table. It reads the table's
// events through the platform's stream, applies them to a LiveTableView whose record becomes
// the app core's current game (so the play screen's displays show it), and loads the "Follow"
// screen again whenever what that screen is built for changes (the groups, the rule, the end).
//
//   FollowTable(engine, "K7QX2M");        // after the app core, instead of the first screen
//   const LiveFollower& live = *LiveFollower::Current();
//   if (live.Reconnecting()) ...
//
// Nothing of follower mode writes the phone's saved game, history or account.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "live/live_table_view.h"
#include "platform/net/live_event_stream.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

enum class FollowState {
  Connecting,  // no start yet
  Playing,
  Finished,  // the game ended: the trophy
  Stopped,   // the owner stopped sharing
  Closed,    // the table ended unused for a day
  Unknown,   // no table has this code
};

// What the "Follow" screen is built for; a change loads it again.
struct FollowShape {
  FollowState state = FollowState::Connecting;
  int groups = 0;
  bool byPoints = false;
  bool operator==(const FollowShape&) const = default;
};

class LiveFollower : public platform::Component {
 public:
  static constexpr const char* kScreen = "Follow";
  static constexpr const char* kUnknownText = "Mesa ao vivo não encontrada. Confira o link ou o código da mesa.";
  static constexpr const char* kClosedText = "Esta mesa ao vivo terminou.";
  static constexpr const char* kStoppedText = "O dono da mesa parou de compartilhar o jogo.";

  explicit LiveFollower(std::string code) : code_(std::move(code)) {}
  ~LiveFollower() override;

  // The follower of this run, or null.
  static LiveFollower* Current();
  // Six characters of the service's alphabet (no 0, 1, I, L, O), in either case.
  static bool IsCode(std::string_view code);

  const std::string& Code() const { return code_; }
  const LiveTableView& View() const { return view_; }
  FollowState State() const;
  FollowShape Shape() const;
  bool Reconnecting() const;
  bool VictoryByLowest() const;
  // The match clock as the owner's shows it: the last told time, counting on from the owner's
  // reading while it runs.
  double ClockSeconds() const;
  // Takes in what the stream has brought since; the screen calls it before it shows the state,
  // so an event shows in the frame that takes it.
  void Pump();
  // Grows with every change the screen shows.
  std::uint64_t Revision() const { return revision_; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "LiveFollower"; }

 private:
  void OnEvent(const std::string& json);
  void Changed();

  std::string code_;
  LiveTableView view_;
  std::unique_ptr<platform::LiveEventStream> stream_;
  platform::LiveLink link_ = platform::LiveLink::Connecting;
  std::string streamEnd_;
  double clockAt_ = 0;
  std::uint64_t revision_ = 0;
  FollowShape shown_;
};

// Makes the follower of `code` (read in either case) on a root kept across screens and loads
// its screen.
void FollowTable(platform::Engine& engine, const std::string& code);

}  // namespace Vessora::Tallykeep::V2
