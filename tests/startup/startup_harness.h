#pragma once
// Cold starts of the app's loading screen against a local feed server, on the fake clock.
//
//   StartupHarness harness;                       // server, data folder, configuration
//   harness.ServeFeed([](DateTime now) { return FeedText(...); });
//   auto start = harness.Launch();                // a fresh app on "Loading"
//   start->RunUntilSettled();                     // carousel open or "Help" loaded
//
// The feed reply is built from the exact time at which the app decides on it: the feed
// request is held on the server until the test has read the clock, and the app then reads
// the reply in a frame that does not move the clock.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"
#include "platform/time/date_time.h"
#include "startup/banners_modal.h"
#include "support/local_http_server.h"

namespace startup_test {

using platform::DateTime;

inline const DateTime kNow{2026, 12, 22, 20, 0, 0};
// A window around kNow, a day either side.
inline const DateTime kWindowStart = kNow.AddSeconds(-86400);
inline const DateTime kWindowEnd = kNow.AddSeconds(86400);

// "2026-12-22T20:00:04.0166667": the full precision of the date, as the parser reads it.
std::string Iso(DateTime date);

struct Banner {
  std::optional<std::string> image;
  std::optional<std::string> link;
};
struct Entry {
  std::optional<std::string> id;
  std::optional<DateTime> start;
  std::optional<DateTime> end;
  std::optional<std::string> title;
  std::vector<Banner> banners;
};
std::string FeedText(const std::vector<Entry>& entries);

// Real PNG or JPEG bytes of a surface of one colour.
std::string PictureBytes(int width, int height, uint32_t rgb, bool jpeg = false);
// Real PNG bytes of an SVG drawn at the given size.
std::string PngFromSvg(const std::string& svg, int width, int height);

class StartupHarness;

class Start {
 public:
  explicit Start(StartupHarness& harness);
  ~Start();

  platform::HeadlessBackend app;
  platform::LogCapture log;

  // Runs frames until `done` holds; false when `maxSeconds` of frames pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30);
  // Until the carousel accepts input or "Help" is the current screen.
  bool RunUntilSettled() { return RunUntil([this] { return CarouselShown() || OnHelp(); }); }
  bool OnHelp();
  bool CarouselShown();
  Vessora::Tallykeep::V2::BannersModal* Modal();
  platform::Object* Page(int index);
  int PageCount();
  int MarkerCount();
  std::string Title();
  // Frames counted while a download was in flight.
  int downloadFrames = 0;

 private:
  void Frame();
  StartupHarness& harness_;
};

class StartupHarness {
 public:
  using FeedBuilder = std::function<std::string(DateTime decidedAt)>;

  StartupHarness();
  ~StartupHarness();

  void ServeFeed(FeedBuilder feed);
  // Serves `bytes` at `path` after `delay`.
  void ServeFile(const std::string& path, std::string bytes,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  void SetFeedUrl(const std::string& url);
  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::unique_ptr<Start> Launch() { return std::make_unique<Start>(*this); }

 private:
  friend class Start;
  // Called by the app side once the feed request is parked on the server.
  bool FeedWaiting();
  void ReleaseFeed(DateTime decidedAt);

  test_support::LocalHttpServer server_;
  std::filesystem::path dataDir_;
  FeedBuilder feed_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool feedWaiting_ = false;
  std::optional<std::string> feedBody_;
};

}  // namespace startup_test
