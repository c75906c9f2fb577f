/*
 * Shares one game as a live table on the web service: creates it, queues an event for each change,
 * sends the queue in order and deletes the table on request. Update drives it, reading source_ at
 * intervals, turning differences into pending events through Tell and Push, and calling SendNext
 * when no request is out. An event leaves the queue only once its reply has been dealt with. The
 * table is saved as it changes and loaded again in Awake, so sharing outlasts a restart; Finish is
 * where it is finally dropped.
 */
#include "live/live_share.h"

#include <algorithm>
#include <cctype>

#include "core/account_session.h"
#include "core/game_manager.h"
#include "core/web_service.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr const char* kCreateResource = "/live.json";
constexpr const char* kEventsResource = "/live/{0}/events.json";
constexpr const char* kTableResource = "/live/{0}.json";


// A weak pointer, so that Instance gives null once the component is gone and this does not keep it
// alive.
std::weak_ptr<Component>& Running() {
  static std::weak_ptr<Component> share;
  return share;
}

// Deadlines use the monotonic clock, which a change of the device's time does not move; only the
// at_ms sent to followers is wall time.
double Now() { return Clock::MonotonicSeconds(); }

// Codes are six letters and digits; anything else never reaches a request path.
bool IsCode(const std::string& code) {
  return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The queue holds plain text, including events loaded from the file, so the kind must be parsed
// back out.
bool IsEnd(const std::string& event) {
  std::optional<LiveEvent> parsed = ParseLiveEvent(event);
  return parsed && std::holds_alternative<LiveEnd>(parsed->body);
}

// These are passing troubles; any other status counts as the service's final answer.
bool IsWorthRetrying(const HttpResponse& reply) {
  return reply.networkError || reply.status == 408 || reply.status == 429 || reply.status >= 500;
}

}  // namespace

// The cast holds because Awake is the one place that sets the pointer, with a LiveShare.
LiveShare* LiveShare::Instance() { return static_cast<LiveShare*>(Running().lock().get()); }

// The first failure waits the first delay, the second twice that, the third four times, up to the
// longest. Doubling stops at the limit, so a large count cannot run away.
double LiveShare::DelayAfter(int failures) {
  double delay = kFirstDelaySeconds;
  for (int i = 1; i < failures && delay < kLongestDelaySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestDelaySeconds);
}

std::filesystem::path LiveShare::File() { return DataFolder::File(kFileName); }

LiveShare::Status LiveShare::GetStatus() const {
  if (creating_) return Status::Creating;
  // A table waiting to be deleted already shows as off, although table_ is still set.
  return table_ && !table_->stopping ? Status::On : Status::Off;
}

std::string LiveShare::Link() const { return GetStatus() == Status::On ? table_->link : std::string(); }

// Empties the notice as it is read, so each one is shown once.
std::string LiveShare::TakeNotice() { return std::exchange(notice_, std::string()); }

void LiveShare::Awake() {
  Running() = Weak();
  if (!DataFolder::Path().empty()) table_ = LoadLiveTable(File());
  if (table_) Log::Info("Live table " + table_->code + ": taken up again, " + std::to_string(table_->pending.size()) + " events to send");
}

void LiveShare::OnApplicationPause(bool paused) {
  // Back in the foreground, the wait after a failure is skipped. The failure count stays, so
  // another failure still lengthens the delay.
  if (!paused) nextSend_ = 0;
}

void LiveShare::Begin() {
  if (GetStatus() != Status::Off) return;
  if (table_) {  // the last table's deletion still waits for the service
    notice_ = kStillStoppingNotice;
    return;
  }
  creating_ = true;
  notice_.clear();
  HttpRequest request = MakeHttpRequest({"POST", kCreateResource, "", AccountSession::IsSignedIn()});
  request_ = HttpClient::Shared().Send(std::move(request), [this](HttpResponse reply) { Created(reply); });
}

void LiveShare::Created(const HttpResponse& reply) {
  creating_ = false;
  if (reply.networkError || !IsSuccessStatus(reply.status)) {
    Log::Error("Live table not created: " + (reply.networkError ? reply.error : WithoutUserToken(reply.body)));
    std::optional<JsonValue> object = reply.networkError ? std::nullopt : ParseReplyObject(reply.body);
    std::optional<std::string> message = object ? object->GetString("message") : std::nullopt;
    // The service's own message is shown only for 429; a 429 without one gets the general notice.
    notice_ = reply.networkError || reply.status >= 500 ? kServiceUnreachableText
              : reply.status == 429 && message       ? *message
                                                     : kCannotStartNotice;
    return;
  }
  // The reply holds the owner key: it is never logged.
  std::optional<JsonValue> object = ParseReplyObject(reply.body);
  std::optional<std::string> code = object ? object->GetString("code") : std::nullopt;
  std::optional<std::string> key = object ? object->GetString("owner_key") : std::nullopt;
  std::optional<std::string> url = object ? object->GetString("url") : std::nullopt;
  // All three fields are checked before a table exists. The address must match the code exactly:
  // for AB12CD only "/mesa/AB12CD" passes.
  if (!code || !IsCode(*code) || !key || key->empty() || !url || *url != "/mesa/" + *code) {
    Log::Error("Live table reply not understood");
    notice_ = kCannotStartNotice;
    return;
  }
  table_ = LiveTable{*code, *key, GameManager::Instance().VessoraRequestUrl() + *url};
  Log::Info("Live table " + *code + " created");
  nextTell_ = 0;
  // Nothing has been told to a new table, so this queues the start and everything so far. Without
  // a source yet, Update does it later.
  if (std::optional<LiveState> now = source_ ? source_() : std::nullopt) Tell(*now);
  // Saved even with no events queued, because the owner key is needed to delete the table after a
  // restart.
  Save();
}

void LiveShare::Stop() {
  if (creating_) {
    request_.Cancel();
    creating_ = false;
    return;
  }
  if (!table_ || table_->stopping) return;
  // Cancelled before the queue is emptied, because EventReply reads the front of the queue and
  // must not find it empty.
  request_.Cancel();
  table_->pending.clear();
  // Saved with the table, so that the deletion is not forgotten if the app closes before the
  // service answers.
  table_->stopping = true;
  Save();
  failures_ = 0;
  nextSend_ = 0;
}

// True once nothing more may be queued. After EndGame the table lives on until the end event has
// been accepted.
bool LiveShare::Closing() const { return !table_ || table_->stopping || (!table_->pending.empty() && IsEnd(table_->pending.back())); }

void LiveShare::EndGame(const LiveState& last) {
  // Cleared before the check, so the ended game is no longer read even when there is nothing left
  // to tell.
  source_ = nullptr;
  if (Closing()) return;
  // The clock stops where followers last saw it.
  LiveState final = last;
  final.running = false;
  final.elapsedMs = table_->told.elapsedMs;
  Tell(final);
  // Comes after the last changes, since it must be the final event; from here on Closing holds.
  Push(LiveEnd{LiveEndReason::Game});
  Save();
}

// Needs a table. ChangesSince has already moved the told state on, so each event it gives must be
// queued.
void LiveShare::Tell(const LiveState& now) {
  for (LiveEventBody& body : ChangesSince(table_->told, now)) {
    // Followers who join later count a running clock on from this reading.
    if (auto* clock = std::get_if<LiveClock>(&body)) clock->at_ms = Clock::NowUtc().UnixMilliseconds();
    Push(body);
  }
}

void LiveShare::Push(const LiveEventBody& body) {
  // The number is written into the text here, so a repeated sending carries the same seq.
  table_->pending.push_back(LiveEventJson({table_->nextSeq++, body}));
}

void LiveShare::Save() {
  if (table_ && !SaveLiveTable(File(), *table_)) Log::Error("Live table " + table_->code + ": events kept in memory only");
}

void LiveShare::Update(float) {
  if (!table_) return;
  const double now = Now();
  if (source_ && !Closing() && now >= nextTell_) {
    nextTell_ = now + kTellEverySeconds;
    // The file is written only when the reading queued something, not at every interval.
    const std::size_t before = table_->pending.size();
    if (std::optional<LiveState> state = source_()) Tell(*state);
    if (table_->pending.size() != before) Save();
  }
  // One request at a time keeps the events in sequence order.
  if (!request_.Pending() && now >= nextSend_) SendNext();
  // A loop asleep until its next thing due would read the play screen only on the clock's
  // next second: it wakes for the next reading while a game is shared.
  if (source_ && !Closing()) GetEngine().RequestFrameIn(std::max(0.0, nextTell_ - now));
}

void LiveShare::SendNext() {
  // Deletion goes ahead of everything else.
  if (table_->stopping) {
    HttpRequest request = MakeHttpRequest({"DELETE", ResourceWithId(kTableResource, table_->code), "", false});
    request.headers.emplace_back(kOwnerKeyHeader, table_->ownerKey);
    request_ = HttpClient::Shared().Send(std::move(request), [this](HttpResponse reply) { StopReply(reply); });
    return;
  }
  if (table_->pending.empty()) return;
  HttpRequest request = MakeHttpRequest({"POST", ResourceWithId(kEventsResource, table_->code), table_->pending.front(), false});
  // Replaces a value by position, so it relies on MakeHttpRequest putting the content type first.
  request.headers.front().second = "application/json";
  request.headers.emplace_back(kOwnerKeyHeader, table_->ownerKey);
  request_ = HttpClient::Shared().Send(std::move(request), [this](HttpResponse reply) { EventReply(reply); });
}

void LiveShare::RetryLater(const HttpResponse& reply) {
  Log::Error("Live table " + table_->code + ": " + (reply.networkError ? reply.error : reply.body) + "; tried again later");
  if (!reply.networkError && reply.status == 429) {
    // The service names the wait, at least one second here, and it does not count as a failure.
    nextSend_ = Now() + std::max<long>(reply.retryAfterSeconds, 1);
    return;
  }
  nextSend_ = Now() + DelayAfter(++failures_);
}

void LiveShare::EventReply(const HttpResponse& reply) {
  if (IsWorthRetrying(reply)) return RetryLater(reply);
  failures_ = 0;
  if (IsSuccessStatus(reply.status)) {
    // Read before the pop, which removes the text it looks at.
    const bool ended = IsEnd(table_->pending.front());
    table_->pending.pop_front();
    if (ended) return Finish("");
    Save();
    return;
  }
  // The same event would be refused each time and hold up all those behind it, so it is dropped
  // and sharing goes on.
  if (reply.status == 400 || reply.status == 413) {
    Log::Error("Live table " + table_->code + ": event refused (" + reply.body + "), left out");
    table_->pending.pop_front();
    Save();
    return;
  }
  Log::Error("Live table " + table_->code + ": " + reply.body);
  Finish(reply.status == 403 ? kNotOwnerNotice : reply.status == 409 ? kRefusedNotice : kEndedNotice);
}

// Any final answer ends the matter, a refusal too: it is logged and the deletion is not repeated.
void LiveShare::StopReply(const HttpResponse& reply) {
  if (IsWorthRetrying(reply)) return RetryLater(reply);
  if (!IsSuccessStatus(reply.status)) Log::Error("Live table " + table_->code + ": " + reply.body);
  Finish("");
}

// The code is logged before the table goes. Removing the file keeps Awake from taking the table up
// again; source_ stays, so Begin can share the same game anew.
void LiveShare::Finish(std::string notice) {
  Log::Info("Live table " + table_->code + " no longer shared");
  table_.reset();
  failures_ = 0;
  notice_ = std::move(notice);
  RemoveFile(File());
}

void StartLiveShare(Engine& engine) {
  // Awake registers the component, so a second call finds it and adds no other.
  if (LiveShare::Instance()) return;
  engine.InstantiateKept([](Object& root) { root.AddComponent<LiveShare>(); }, "LiveShare");
}

}  // namespace Vessora::Tallykeep::V2
