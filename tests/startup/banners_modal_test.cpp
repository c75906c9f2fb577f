/*
 * Serves a feed and its pictures from a local harness, launches the startup flow and checks the
 * banner carousel that results: its pages, markers, title, links and closing. Pages exist as soon
 * as the feed is read, while pictures arrive later and in no fixed order. The tests therefore
 * first run until the start has settled, then wait for particular pictures or log lines. Opened
 * links are collected by the app's device, which shows what a tap or click really did.
 */
#include "startup/banners_modal.h"

#include <gtest/gtest.h>

#include "platform/automation/driver.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "shell/link_opener.h"
#include "startup_harness.h"

namespace startup_test {
namespace {

using namespace std::chrono_literals;
using platform::Image;
using Vessora::Tallykeep::V2::BannersModal;

// A feed whose entry for this app is inside its window, with these banners.
StartupHarness::FeedBuilder BannersFeed(std::vector<Banner> banners, std::string title = "Novidades da semana") {
  // The closure owns its banners and title, so it can serve requests long after this call has
  // returned. It ignores the time it is given, since the window is fixed.
  return [banners = std::move(banners), title](DateTime) {
    return FeedText({Entry{"Markwell", kWindowStart, kWindowEnd, title, banners}});
  };
}

// Null means either that there is no such page or that its picture has not arrived, so a wait can
// poll it without checking the page first.
std::shared_ptr<platform::Picture> PictureOf(platform::Object* page) {
  return page ? page->GetComponent<Image>()->GetPicture() : nullptr;
}

// Returns the device's own list, not a copy, so each call sees links opened since the last. The
// reference is good only while the start lives.
std::vector<std::string>& OpenedUrls(Start& start) { return start.app.GetDevice().openedUrls; }

TEST(StartupBannersModal, PagesAndMarkersFollowTheFeedWhateverOrderThePicturesArriveIn) {
  StartupHarness harness;
  // The delays make the pictures arrive in the reverse of page order: the third page's first, the
  // first page's last.
  harness.ServeFile("/b1.png", PictureBytes(30, 10, 0xC8553D), 900ms);
  harness.ServeFile("/b2.jpg", PictureBytes(20, 20, 0x1E6B52, true), 500ms);
  harness.ServeFile("/b3.png", PictureBytes(10, 30, 0xE8B04A));
  // Five banners give three pages, because the one without a link and the one without a picture
  // are left out. The remaining links, um, dois and tres, become pages 0, 1 and 2 in feed order.
  // One picture is listed twice, and leaving out its first banner must not affect the second.
  harness.ServeFeed(BannersFeed({{harness.Url("/b1.png"), "https://example.com/um"},
                                 {harness.Url("/b2.jpg"), std::nullopt},
                                 {std::nullopt, "https://example.com/sem-imagem"},
                                 {harness.Url("/b2.jpg"), "https://example.com/dois"},
                                 {harness.Url("/b3.png"), "https://example.com/tres"}}));
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  ASSERT_TRUE(start->CarouselShown());
  EXPECT_EQ(start->Title(), "Novidades da semana");
  EXPECT_EQ(start->PageCount(), 3);
  EXPECT_EQ(start->MarkerCount(), 3);

  // Page 2 has the picture served without delay, so when it arrives page 0, held back by 900 ms,
  // is still blank. The next checks depend on that gap.
  ASSERT_TRUE(start->RunUntil([&] { return PictureOf(start->Page(2)) != nullptr; }));
  EXPECT_EQ(PictureOf(start->Page(0)), nullptr);
  // A page has no link until its picture has arrived.
  platform::Driver driver(start->app);
  ASSERT_TRUE(driver.Tap("Page0").ok);
  start->app.Frames(2);
  EXPECT_TRUE(OpenedUrls(*start).empty());

  ASSERT_TRUE(start->RunUntil([&] { return PictureOf(start->Page(0)) && PictureOf(start->Page(1)); }));
  // Each picture has its own width and height, so the sizes prove that every page got its own
  // picture and not just the next to arrive.
  const std::pair<int, int> sizes[] = {{30, 10}, {20, 20}, {10, 30}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PictureOf(start->Page(i))->Width(), sizes[i].first) << i;
    EXPECT_EQ(PictureOf(start->Page(i))->Height(), sizes[i].second) << i;
  }
  ASSERT_TRUE(driver.Tap("Page0").ok);
  start->app.Frames(2);
  // Clicks the buttons directly, so the result does not depend on where these two pages lie on the
  // screen.
  start->Page(1)->GetComponent<platform::Button>()->Click();
  start->Page(2)->GetComponent<platform::Button>()->Click();
  // The list must match exactly, which also shows that the early tap on page 0 was dropped and not
  // held until the picture came.
  EXPECT_EQ(OpenedUrls(*start),
            (std::vector<std::string>{"https://example.com/um", "https://example.com/dois", "https://example.com/tres"}));
  EXPECT_FALSE(start->log.ContainsError("Couldn't Get Image File")) << start->log.All();
}

// One way for a banner to fail. The serve function runs before the feed is set up, so it can
// register a file and return its address. The log line is what the test waits for.
struct BadPictureCase {
  const char* name;
  std::function<std::string(StartupHarness&)> serve;  // gives the picture's address
  const char* logLine;
  // True only where the picture itself is good and the link is at fault, so the page shows its
  // picture but still opens nothing.
  bool keepsPicture = false;
};

class BannerPictureFails : public testing::TestWithParam<BadPictureCase> {};

TEST(StartupBannersModal, ABannerLinkTheSystemCannotOpenIsTold) {
  StartupHarness harness;
  harness.ServeFile("/b1.png", PictureBytes(30, 10, 0xC8553D));
  harness.ServeFeed(BannersFeed({{harness.Url("/b1.png"), "https://example.com/um"}}));
  auto start = harness.Launch();
  // Set before any banner can be tapped. The device still records the address it was asked to
  // open, which is how the test tells a refused request from one never made.
  start->app.GetDevice().openFails = true;
  ASSERT_TRUE(start->RunUntilSettled());
  ASSERT_TRUE(start->RunUntil([&] { return PictureOf(start->Page(0)) != nullptr; }));
  platform::Driver driver(start->app);
  ASSERT_TRUE(driver.Tap("Page0").ok);
  // Gives the message time to appear before its label is looked for.
  ASSERT_TRUE(driver.Wait(0.3).ok);
  EXPECT_EQ(OpenedUrls(*start), std::vector<std::string>{"https://example.com/um"});
  EXPECT_TRUE(driver.LabelShows(Vessora::Tallykeep::V2::kLinkCannotOpen));
}

TEST_P(BannerPictureFails, ThatPageKeepsTheTemplateLookAndOpensNothing) {
  const BadPictureCase& c = GetParam();
  StartupHarness harness;
  harness.ServeFile("/good.png", PictureBytes(8, 8, 0x1E6B52));
  std::string bad = c.serve(harness);
  // Only the link case gets an address that is not a web one. The others get a usable link, so if
  // nothing opens, the missing picture is the reason.
  std::string badLink = std::string(c.name) == "NotAWebLink" ? "file:///etc/passwd" : "https://example.com/ruim";
  harness.ServeFeed(BannersFeed({{bad, badLink}, {harness.Url("/good.png"), "https://example.com/bom"}}));
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  // Waits for both the failure and the good picture, because the two downloads may finish in
  // either order.
  ASSERT_TRUE(start->RunUntil([&] { return start->log.ContainsError(c.logLine) && PictureOf(start->Page(1)); }))
      << start->log.All();

  EXPECT_EQ(PictureOf(start->Page(0)) != nullptr, c.keepsPicture);
  // The bad page is clicked first, while the list is still empty. The good page then shows that
  // one failed banner leaves its neighbour working.
  start->Page(0)->GetComponent<platform::Button>()->Click();
  EXPECT_TRUE(OpenedUrls(*start).empty());
  start->Page(1)->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(OpenedUrls(*start), std::vector<std::string>{"https://example.com/bom"});
}

// An address where nothing is served is expected to log the same line as a reply that is not a
// picture. Where only the common start of the line is given, the case leaves the reason open.
INSTANTIATE_TEST_SUITE_P(
    StartupReplies, BannerPictureFails,
    testing::Values(
        BadPictureCase{"Unreachable", [](StartupHarness&) { return std::string("http://127.0.0.1:1/b.png"); },
                       "Couldn't Get Image File - Error: "},
        BadPictureCase{"NotAPicture",
                       [](StartupHarness& h) {
                         h.ServeFile("/b.png", "<html>not found</html>");
                         return h.Url("/b.png");
                       },
                       "Couldn't Get Image File - Error: the reply is not a picture"},
        BadPictureCase{"NotFound", [](StartupHarness& h) { return h.Url("/missing.png"); },
                       "Couldn't Get Image File - Error: the reply is not a picture"},
        BadPictureCase{"TooWide",
                       [](StartupHarness& h) {
                         // One pixel over the side limit and one pixel high, so the width alone
                         // causes the refusal while the image stays small.
                         h.ServeFile("/wide.png", PictureBytes(platform::Picture::kMaxPictureSide + 1, 1, 0xFFFFFF));
                         return h.Url("/wide.png");
                       },
                       "Couldn't Get Image File - Error: the reply is not a picture"},
        BadPictureCase{"TooManyBytes",
                       [](StartupHarness& h) {
                         // One byte over the limit. The bytes are not a picture either, so the
                         // case asks only that the download ends in an error.
                         h.ServeFile("/big.png", std::string(BannersModal::kMaxPictureBytes + 1, 'x'));
                         return h.Url("/big.png");
                       },
                       "Couldn't Get Image File - Error: "},
        BadPictureCase{"NotAWebLink",
                       [](StartupHarness& h) {
                         h.ServeFile("/b.png", PictureBytes(8, 8, 0xC8553D));
                         return h.Url("/b.png");
                       },
                       "Banner link is not a web address: file:///etc/passwd", true}),
    [](const testing::TestParamInfo<BadPictureCase>& info) { return std::string(info.param.name); });

TEST(StartupBannersModal, AFeedWithManyBannersShowsOnlyTheFirstOnes) {
  StartupHarness harness;
  // Thirty more than the limit. The picture address is never served, so the counts below show that
  // pages are made from the feed without waiting for pictures.
  std::vector<Banner> banners(BannersModal::kMaxPages + 30, Banner{harness.Url("/none.png"), "https://example.com"});
  harness.ServeFeed(BannersFeed(banners));
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  EXPECT_EQ(start->PageCount(), int(BannersModal::kMaxPages));
  EXPECT_EQ(start->MarkerCount(), int(BannersModal::kMaxPages));
}

TEST(StartupBannersModal, TitleWithoutItemsOpensAnEmptyCarouselThatClosesOntoHelp) {
  StartupHarness harness;
  harness.ServeFeed(BannersFeed({}, "Só o título"));
  auto start = harness.Launch();
  platform::Driver driver(start->app);
  // Stops at the first moment the modal exists and blocks input, while it is still fading in.
  // Waiting until the start had settled would miss that stage.
  ASSERT_TRUE(start->RunUntil([&] { return start->Modal() && start->Modal()->GetObject().GetComponent<platform::PanelGroup>()->BlocksInput(); }));
  // During the opening fade the close control does not respond (nor is it visible yet).
  const platform::Rect& close = start->Modal()->GetObject().FindChild("Fechar")->WorldRect();
  // Pressed by position, at the middle of the control. The carousel must still open afterwards, so
  // this early press has no effect.
  driver.PressAt({close.x + close.w / 2, close.y + close.h / 2}, 1);
  ASSERT_TRUE(start->RunUntilSettled());
  ASSERT_TRUE(start->CarouselShown());
  EXPECT_EQ(start->Title(), "Só o título");
  EXPECT_EQ(start->PageCount(), 0);
  EXPECT_EQ(start->MarkerCount(), 0);

  ASSERT_TRUE(driver.Tap("Fechar").ok);
  auto* group = start->Modal()->GetObject().GetComponent<platform::PanelGroup>();
  // While closing, the modal ignores further input yet still keeps it from reaching what lies
  // beneath, so a second tap does nothing.
  EXPECT_FALSE(group->AcceptsInput());
  EXPECT_TRUE(group->BlocksInput());
  ASSERT_TRUE(start->RunUntil([&] { return start->OnHelp(); }, 3));
}

}  // namespace
}  // namespace startup_test
