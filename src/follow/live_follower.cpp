/*
 * Turns a table code into a running view of someone else's game. Start opens the event stream, and
 * its callbacks feed events, link changes and the stream's end into this object. Each accepted
 * change raises the revision, which the board polls, and a change of shape loads the screen again.
 * The state is not stored but worked out on demand from the view and the stream's end reason.
 */
#include "follow/live_follower.h"

#include <algorithm>
#include <cctype>

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
LiveFollower* current = nullptr;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

LiveFollower::~LiveFollower() {
  // Clears the pointer only while it is still this object's, so a follower that has taken over
  // stays reachable.
  if (current == this) current = nullptr;
}

LiveFollower* LiveFollower::Current() { return current; }

bool LiveFollower::IsCode(std::string_view code) {
  return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) {
           return kCodeAlphabet.find(char(std::toupper(static_cast<unsigned char>(c)))) != std::string_view::npos;
         });
}

FollowState LiveFollower::State() const {
  // An end told by the table's own events outranks the stream's end reason, so a finished game
  // keeps its trophy whatever the stream reports afterwards.
  if (const auto& end = view_.End()) {
    // With no game to show, the table has simply ended.
    if (!view_.Started() || *end == LiveEndReason::Idle) return FollowState::Closed;
    return *end == LiveEndReason::Game ? FollowState::Finished : FollowState::Stopped;
  }
  if (streamEnd_ == "unknown") return FollowState::Unknown;
  if (streamEnd_ == "idle") return FollowState::Closed;
  if (!streamEnd_.empty()) return view_.Started() ? FollowState::Stopped : FollowState::Closed;
  return view_.Started() ? FollowState::Playing : FollowState::Connecting;
}

FollowShape LiveFollower::Shape() const {
  // Read before the start as well, so the view has to hold a record from the beginning; the rule
  // counts only once the game has started.
  const Gambling& record = *view_.Record();
  return {State(), static_cast<int>(record.players.size()), view_.Started() && record.decision.ByPoints()};
}

bool LiveFollower::Reconnecting() const {
  const FollowState state = State();
  return link_ == platform::LiveLink::Reconnecting && (state == FollowState::Playing || state == FollowState::Connecting);
}

bool LiveFollower::VictoryByLowest() const {
  if (!view_.Started()) return false;
  try {
    const auto data = GameManager::Instance().GetCurrentGameData();
    return data && data->VictoryByLowest();
  } catch (const std::exception&) {
    return false;  // a game this version does not know
  }
}

double LiveFollower::ClockSeconds() const {
  const LiveClock& clock = view_.Clock();
  const double told = clock.elapsed_ms / 1000.0;
  // With 65000 ms told 3 s ago, clockAt_ lies 3 s back and the result is 68. The lower bound of 0
  // keeps the clock from falling below the told time.
  return clock.running ? told + std::max(0.0, GetEngine().Time() - clockAt_) : told;
}

void LiveFollower::Awake() {
  current = this;
  code_ = Upper(code_);
  GameManager::Instance().SetCurrentGambling(view_.Record());
}

void LiveFollower::Start() {
  if (!IsCode(code_)) {
    // A malformed code ends like an unknown table, without opening a stream.
    streamEnd_ = "unknown";
    return Changed();
  }
  platform::Log::Info("following the live table " + code_);
  stream_ = platform::LiveEventStream::Open(GameManager::Instance().VessoraRequestUrl() + "/live/" + code_,
                                            {.onEvent = [this](const std::string& json) { OnEvent(json); },
                                             .onLink = [this](platform::LiveLink link) {
                                               link_ = link;
                                               Changed();
                                             },
                                             .onEnd = [this](const std::string& reason) {
                                               streamEnd_ = reason;
                                               Changed();
                                             }});
}

void LiveFollower::Pump() {
  if (stream_) stream_->Update(GetEngine().Time());
}

void LiveFollower::Update(float) {
  if (!stream_) return;
  Pump();
  const double now = GetEngine().Time();
  // A running clock needs a frame at least once a second to move on; a stopped one leaves the wait
  // to the stream, as 1e300 never wins the minimum.
  GetEngine().RequestFrameIn(std::min(stream_->DueIn(now), view_.Clock().running ? 1.0 : 1e300));
}

void LiveFollower::OnEvent(const std::string& json) {
  const auto event = ParseLiveEvent(json);
  // Events that cannot be read or that the view does not take leave the revision alone, so the
  // board is not redrawn for them.
  if (!event || !view_.Apply(*event)) return;
  if (const auto* clock = std::get_if<LiveClock>(&event->body))
    clockAt_ = GetEngine().Time() - LiveClockSecondsSinceReading(*clock, platform::Clock::NowUtc().UnixMilliseconds());
  Changed();
}

void LiveFollower::Changed() {
  ++revision_;
  const FollowShape shape = Shape();
  // A new score raises only the revision. Going from 2 to 3 groups also changes the shape and
  // rebuilds the screen.
  if (shape == shown_) return;
  shown_ = shape;
  GetEngine().LoadScreen(kScreen);
}

void FollowTable(platform::Engine& engine, const std::string& code) {
  // The follower comes before the screen, whose builder looks it up through Current().
  engine.InstantiateKept([code](platform::Object& root) { root.AddComponent<LiveFollower>(code); }, "LiveFollower");
  engine.LoadScreenNow(LiveFollower::kScreen);
}

}  // namespace Vessora::Tallykeep::V2
