// Renders the loading screen and the carousel with real banner pictures, for the docs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/image.h"
#include "startup_harness.h"

namespace startup_test {
namespace {

// Found relative to this source file, so the working directory does not matter, but the source
// tree must still be where it was compiled. A file that cannot be opened gives an empty string,
// not an error here.
std::string Fixture(const std::string& name) {
  auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// TK_SCREENSHOT_DIR chooses the folder; without it the pictures go under the temporary folder. The
// folder is created if needed.
std::filesystem::path ScreenshotPath(const std::string& name) {
  const char* chosen = std::getenv("TK_SCREENSHOT_DIR");
  auto dir = chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path() / "tallykeep-startup-screenshots";
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(StartupScreenshots, LoadingScreenAndCarouselWithPictures) {
  StartupHarness harness;
  harness.ServeFile("/cards.png", PngFromSvg(Fixture("banner-cards.svg"), 640, 400));
  harness.ServeFile("/trophy.png", PngFromSvg(Fixture("banner-trophy.svg"), 640, 400));
  harness.ServeFile("/chips.png", PngFromSvg(Fixture("banner-chips.svg"), 640, 400));
  // The entry starts a minute before the moment of decision and ends a day after it, so it is
  // current whenever the app asks.
  harness.ServeFeed([&harness](DateTime now) {
    return FeedText({Entry{"Markwell", now.AddSeconds(-60), now.AddSeconds(86400), "Novidades da Vessora",
                           {{harness.Url("/cards.png"), "https://example.com/torneio"},
                            {harness.Url("/trophy.png"), "https://example.com/ranking"},
                            {harness.Url("/chips.png"), "https://example.com/fichas"}}}});
  });
  auto start = harness.Launch();
  // The condition never holds, so this runs the full 2.5 seconds' worth of frames and returns
  // false, as expected here.
  ASSERT_TRUE(start->RunUntil([] { return false; }, 2.5) == false);
  ASSERT_TRUE(start->app.Screenshot(ScreenshotPath("loading.png").string()));

  ASSERT_TRUE(start->RunUntilSettled());
  // An open carousel may still be waiting for its pictures, so all three pages are checked. Had
  // the app gone to "Help", no page would be found and this wait would run out.
  ASSERT_TRUE(start->RunUntil([&] {
    for (int i = 0; i < 3; ++i)
      if (!start->Page(i) || !start->Page(i)->GetComponent<platform::Image>()->GetPicture()) return false;
    return true;
  }));
  start->app.Frames(2);
  ASSERT_TRUE(start->app.Screenshot(ScreenshotPath("banners.png").string()));
}

}  // namespace
}  // namespace startup_test
