/*
 * Runs the loading screen as a chain of fades and one routine. Start fades in and launches
 * RequestFeed, which waits, downloads and passes the reply to ReadFeed. A usable entry opens the
 * modal, whose close action is NextScene; the other outcomes go to NextScene directly, so a failed
 * download or a feed with nothing to show does not hold the user here. Awake must run first, since
 * it finds the panel group that the fades use and sets that close action.
 */
#include "startup/loading_controller.h"

#include <cstdint>

#include "platform/core/text.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/routine/http_await.h"
#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"
#include "platform/time/clock.h"
#include "platform/ui/ui_tweens.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr float kScreenFade = 1.0f;
constexpr float kLoaderFade = 0.5f;
constexpr double kWaitBeforeFeed = 3.0;

// Reads the first child `name` as a date into `field`; a missing child leaves it as it was.
bool ReadDateChild(const XmlNode& game, std::string_view name, DateTime& field) {
  // A missing child counts as success, so false means that the date is there but does not parse.
  XmlNode node = game.Child(name);
  if (!node.Valid()) return true;
  auto date = ParseDateTime(node.InnerText(), CurrentCulture());
  if (!date) return false;
  field = *date;
  return true;
}
}  // namespace

void LoadingController::Awake() {
  _canvasGroup = &platform::Require<PanelGroup>(*this, "a PanelGroup");
  platform::Require(*this, _loader, "the loader Image");
  platform::Require(*this, _modal, "the BannersModal").SetOnClose([this] { NextScene(); });
}

void LoadingController::Start() {
  FadeTo(*_canvasGroup, 1, kScreenFade).OnComplete(Weak(), [this] { StartRoutine(RequestFeed()); });
}

void LoadingController::NextScene() {
  FadeTo(*_canvasGroup, 0, kScreenFade).OnComplete(Weak(), [this] { GetEngine().LoadScreen("Help"); });
}

Routine LoadingController::RequestFeed() {
  HttpRequest request;
  request.url = _uri;
  // Anything larger could not be read as a feed anyway.
  request.maxReplyBytes = XmlDocument::kMaxBytes;
  // The fade is not awaited, so it runs during the wait below instead of adding to it.
  FadeTo(*_loader, 1, kLoaderFade);
  co_await WaitSeconds(kWaitBeforeFeed);
  // No feed chosen: nothing is contacted.
  if (_uri.empty()) {
    HideLoaderThen([this] { NextScene(); });
    co_return;
  }
  HttpResponse reply = co_await Fetch(std::move(request));
  if (reply.networkError) {
    Log::Error("Couldn't Get XML File - Error: " + reply.error);
    HideLoaderThen([this] { NextScene(); });
    co_return;
  }
  auto banners = ReadFeed(reply.body);
  if (!banners) {
    HideLoaderThen([this] { NextScene(); });
    co_return;
  }
  // The banners move into the callback because this routine ends before the fade does.
  HideLoaderThen([this, banners = std::move(*banners)] { _modal->Init(banners.title, banners.items); });
}

void LoadingController::HideLoaderThen(std::function<void()> step) {
  FadeTo(*_loader, 0, kLoaderFade).OnComplete(Weak(), std::move(step));
}

std::optional<LoadingController::Banners> LoadingController::ReadFeed(std::string_view text) {
  auto document = XmlDocument::Parse(text);
  if (!document) return std::nullopt;
  XmlNode root = document->SelectSingleNode("notification");
  if (!root.Valid()) return std::nullopt;
  // Both names are compared in upper case, so an entry with id "MARKWELL" matches the app name
  // "Markwell".
  const std::string app = ToUpper(_appName);
  // Several entries may name this app: each is decided in turn, and the first one to show wins.
  for (const XmlNode& game : root.SelectNodes("game")) {
    auto id = game.Attribute("id");
    if (!id || ToUpper(*id) != app) continue;
    // An unreadable date gives up the whole feed, not just this entry.
    if (!ReadWindow(game)) return std::nullopt;
    switch (Decide()) {
      case Outcome::Expired:
        Log::Info("Notification date expired.");
        // Inside the switch, continue moves the for loop on to the next entry, while the break
        // under Show only leaves the switch and falls through to the saving below.
        continue;
      case Outcome::AlreadyViewed:
        Log::Info("Notification already viewed.");
        continue;
      case Outcome::Show:
        break;
    }
    SaveDateFromPrefs("StartDate", _startDate);
    SaveDateFromPrefs("EndDate", _endDate);
    XmlNode title = game.Child("title");
    if (!title.Valid()) return std::nullopt;
    return Banners{title.InnerText(), game.SelectNodes("item")};
  }
  return std::nullopt;
}

bool LoadingController::ReadWindow(const XmlNode& game) {
  return ReadDateChild(game, "startDate", _startDate) && ReadDateChild(game, "endDate", _endDate);
}

LoadingController::Outcome LoadingController::Decide() const {
  // Both ends are exclusive: a time equal to the start or the end counts as expired.
  bool current = Clock::NowLocal() > _startDate && Clock::NowLocal() < _endDate;
  if (!current) return Outcome::Expired;
  // Both stored dates must match, so changing either end of the window makes the entry show again.
  // With nothing readable stored the loads give nullopt, which equals no date, and the entry is
  // shown.
  if (LoadDateFromPrefs("StartDate") == _startDate && LoadDateFromPrefs("EndDate") == _endDate)
    return Outcome::AlreadyViewed;
  return Outcome::Show;
}

std::optional<DateTime> LoadingController::LoadDateFromPrefs(std::string_view key) {
  // Text that is not an integer gives nullopt, which callers treat as no stored date.
  auto packed = ParseInteger(Settings::GetString(key));
  if (!packed) return std::nullopt;
  return DateTime::FromBinary(*packed);
}

void LoadingController::SaveDateFromPrefs(std::string_view key, std::optional<DateTime> date) {
  if (date) Settings::SetString(key, std::to_string(date->ToBinary()));
}

}  // namespace Vessora::Tallykeep::V2
