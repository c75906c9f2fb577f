/*
 * Starts the app on a fake clock and hands it banner feeds built for the moment it reads them. The
 * feed handler parks its server thread on a condition variable. Start::Frame, on the test thread,
 * sees the parked request, builds the body from the clock, releases it and polls the client until
 * the reply is in. The two threads share feedBody_ and feedWaiting_ under mutex_. A Start keeps a
 * reference to its harness, so the harness must outlive it, and files must be served before the
 * frames that request them.
 */
#include "startup_harness.h"

#include <SDL_image.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "core/app_config.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/time/clock.h"
#include "platform/ui/label.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/panel_group.h"
#include "startup/startup_screens.h"
#include <unistd.h>

namespace startup_test {

using namespace platform;
using Vessora::Tallykeep::V2::AppConfig;
using Vessora::Tallykeep::V2::BannersModal;

namespace {
constexpr const char* kFeedPath = "/mobilegames/banners.xml";

// Works in one pass, so the ampersand of an inserted entity is not escaped again: "a&b<c" becomes
// "a&amp;b&lt;c".
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

// Absent text gives no element at all, while empty text gives an empty element, so a test can tell
// a missing title from a blank one.
std::string Element(const char* name, const std::optional<std::string>& text) {
  if (!text) return "";
  return std::string("<") + name + ">" + Escaped(*text) + "</" + name + ">";
}

// Takes ownership of the surface. The process id and the counter keep file names apart between
// parallel test processes and between calls.
std::string SavedBytes(SDL_Surface* surface, bool jpeg) {
  static std::atomic<int> counter{0};
  auto path = std::filesystem::temp_directory_path() /
              ("startup-picture-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  int failed = jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str());
  // Freed before the check, so the throw below does not leak it.
  SDL_FreeSurface(surface);
  if (failed) throw std::runtime_error(std::string("cannot encode a test picture: ") + IMG_GetError());
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}
}  // namespace

std::string Iso(DateTime date) {
  // The remainder loses its leading zeros as a number, so it is padded to seven digits: 166667
  // ticks become ".0166667". Unpadded, ".166667" would read as ten times the fraction.
  std::string fraction = std::to_string(date.Ticks() % DateTime::kTicksPerSecond);
  return date.Format("yyyy-MM-dd'T'HH:mm:ss") + "." + std::string(7 - fraction.size(), '0') + fraction;
}

std::string FeedText(const std::vector<Entry>& entries) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<notification>\n";
  for (const Entry& entry : entries) {
    out << "  <game" << (entry.id ? " id=\"" + *entry.id + "\"" : std::string()) << ">";
    if (entry.start) out << Element("startDate", Iso(*entry.start));
    if (entry.end) out << Element("endDate", Iso(*entry.end));
    out << Element("title", entry.title);
    // A banner with neither image nor link still writes an empty item, so its place in the list is
    // kept.
    for (const Banner& banner : entry.banners)
      out << "<item>" << Element("image", banner.image) << Element("link", banner.link) << "</item>";
    out << "</game>\n";
  }
  out << "</notification>\n";
  return out.str();
}

std::string PictureBytes(int width, int height, uint32_t rgb, bool jpeg) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(SDL_GetError());
  // The colour is packed as 0xRRGGBB: 0x336699 splits into 0x33, 0x66 and 0x99.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
  return SavedBytes(surface, jpeg);
}

std::string PngFromSvg(const std::string& svg, int width, int height) {
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(svg.data(), int(svg.size())), width, height);
  if (!surface) throw std::runtime_error(std::string("cannot draw a test SVG: ") + IMG_GetError());
  return SavedBytes(surface, false);
}

StartupHarness::StartupHarness() {
  static std::atomic<int> counter{0};
  dataDir_ = std::filesystem::temp_directory_path() /
             ("startup-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a folder left by an earlier run could otherwise bring its data into
  // this one.
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  Assets::SetRoot(TK_ASSETS_DIR);
  AppConfig::Load();
  DataFolder::Set(dataDir_);
  // Comes after Load, so the local address replaces the loaded setting.
  SetFeedUrl(server_.Url(kFeedPath));
  server_.Server().Get(kFeedPath, [this](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // Drops the reply of an earlier request, so that each request waits for a body built for it.
    feedBody_.reset();
    feedWaiting_ = true;
    // Waiting releases the mutex, which lets the test thread see the flag and store a body. If
    // none comes within ten seconds, the reply is empty, so the server thread is never held for
    // good.
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return feedBody_.has_value(); });
    feedWaiting_ = false;
    res.set_content(feedBody_.value_or(""), "application/xml");
  });
}

StartupHarness::~StartupHarness() {
  // The overload with an error code does not throw on a file system error, which in a destructor
  // would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void StartupHarness::ServeFeed(FeedBuilder feed) { feed_ = std::move(feed); }

void StartupHarness::ServeFile(const std::string& path, std::string bytes, std::chrono::milliseconds delay) {
  server_.Server().Get(path, [bytes = std::move(bytes), delay](const httplib::Request&, httplib::Response& res) {
    // Real time, not fake-clock time: the request stays in flight while the test goes on running
    // frames.
    std::this_thread::sleep_for(delay);
    res.set_content(bytes, "application/octet-stream");
  });
}

void StartupHarness::SetFeedUrl(const std::string& url) { AppConfig::Override("BannerFeedUrl", url); }

bool StartupHarness::FeedWaiting() {
  std::lock_guard lock(mutex_);
  // After a release the flag stays up until the server thread wakes. Checking the body as well
  // keeps the same request from being released twice.
  return feedWaiting_ && !feedBody_;
}

void StartupHarness::ReleaseFeed(DateTime decidedAt) {
  // Built before the lock is taken, so the test's builder never runs with the mutex held. Without
  // a builder the body is empty.
  std::string body = feed_ ? feed_(decidedAt) : std::string();
  std::lock_guard lock(mutex_);
  feedBody_ = std::move(body);
  changed_.notify_all();
}

Start::Start(StartupHarness& harness) : harness_(harness) {
  // Set before "Loading" is loaded, so that code reading the clock during the load gets kNow.
  Clock::UseFake(kNow);
  Engine& engine = app.GetEngine();
  Vessora::Tallykeep::V2::RegisterStartupScreens(engine.Screens());
  // Adds a plain "Help" screen only when none is registered, so that the app can end there and
  // OnHelp can recognise it by name.
  if (!engine.Screens().Find("Help"))
    engine.Screens().Register("Help", [](Object& root) { root.AddChild("Help").AddComponent<Label>("Help"); });
  engine.LoadScreenNow("Loading");
}

Start::~Start() = default;

// Runs one frame in one of two ways. With a feed request parked, it completes the exchange and
// steps the engine alone. Otherwise it gives the network a turn and runs a normal frame.
void Start::Frame() {
  auto& http = HttpClient::Shared();
  if (harness_.FeedWaiting()) {
    harness_.ReleaseFeed(Clock::NowLocal());
    while (http.Busy()) http.Poll(5);
    // The app reads the reply at the very time the feed was built for.
    app.GetEngine().Step(HeadlessBackend::kFrameTime);
    // Skips the normal frame, and with it the download count, even though the loop above waited
    // for the client to go idle.
    return;
  }
  if (http.Busy()) {
    ++downloadFrames;
    http.Poll(5);
  }
  app.Frame();
}

// Time is counted in frames, not read from a clock, so a frame that delivers the feed uses up part
// of the limit too.
bool Start::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  for (int frame = 0; frame < int(maxSeconds / HeadlessBackend::kFrameTime); ++frame) {
    if (done()) return true;
    Frame();
  }
  // Checked once more, so that a condition met by the very last frame still counts.
  return done();
}

bool Start::OnHelp() { return app.GetEngine().CurrentScreenName() == "Help"; }

// Looked up afresh on each call, since the modal comes and goes with its screen. Null means there
// is none at present.
BannersModal* Start::Modal() {
  Object* object = app.GetEngine().FindByName("BannersModal");
  return object ? object->GetComponent<BannersModal>() : nullptr;
}

// The modal can exist before it is usable, so its panel group must also accept input.
bool Start::CarouselShown() {
  auto* modal = Modal();
  return modal && modal->GetObject().GetComponent<PanelGroup>()->AcceptsInput();
}

// Pages are found by name, counted from zero: index 2 looks for "Page2". Null while there is no
// modal.
Object* Start::Page(int index) {
  return Modal() ? Modal()->GetObject().FindChild("Page" + std::to_string(index)) : nullptr;
}

// Zero also stands for no modal, as it does in MarkerCount, and Title gives an empty string then.
// Check Modal() first where the difference matters.
int Start::PageCount() {
  return Modal() ? Modal()->GetObject().FindChild("Banners")->GetComponent<PagedScrollView>()->PageCount() : 0;
}

int Start::MarkerCount() {
  return Modal() ? int(Modal()->GetObject().FindChild("Markers")->Children().size()) : 0;
}

std::string Start::Title() {
  return Modal() ? Modal()->GetObject().FindChild("Title")->GetComponent<Label>()->Text() : "";
}

}  // namespace startup_test
