/*
 * Launches the startup flow against feeds of many shapes and checks where it ends: on the
 * carousel, or on help. The result depends on the entry's id, dates and title and on the window
 * stored by an earlier launch, so tests set up stored settings before launching. The stored window
 * outlives a start, which is how repeated launches are tested. Further tests check the timing of
 * the flow and, without launching it, the reading and writing of stored dates.
 */
#include "startup/loading_controller.h"

#include <gtest/gtest.h>

#include "platform/data/settings.h"
#include "platform/time/clock.h"
#include "startup_harness.h"

namespace startup_test {
namespace {

using platform::Settings;
using Vessora::Tallykeep::V2::LoadingController;

// An entry with the id this app answers to and no banners. Passing nullopt for a date or the title
// gives an entry without that value.
Entry Markwell(std::optional<DateTime> start, std::optional<DateTime> end, std::optional<std::string> title = "Novidades") {
  return Entry{"Markwell", start, end, std::move(title), {}};
}

// Builds correctly closed elements one inside another: a depth of 2 gives two opening and two
// closing tags within the root. The root has the expected name, so depth is the only unusual thing
// about the text.
std::string NestedDeeply(int depth) {
  std::string text = "<notification>";
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text + "</notification>";
}

// Builds a feed whose window is open and whose title is a reference to the last of a chain of
// entities. The startup must show the carousel without ever writing that title out in full.
std::string EntityBomb() {
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE notification [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c)
    text += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
  // Each entity here refers ten times to the letter before it. With "a" at 10 characters, "b"
  // stands for 100 and every later letter for ten times more, so "j" would come to ten thousand
  // million.
  for (char c = 'b'; c <= 'j'; ++c) {
    std::string refs;
    for (int i = 0; i < 10; ++i) refs += std::string("&") + char(c - 1) + ";";
    text += std::string("<!ENTITY ") + c + " \"" + refs + "\">";
  }
  return text + "]><notification><game id=\"Markwell\"><startDate>" + Iso(kWindowStart) + "</startDate><endDate>" +
         Iso(kWindowEnd) + "</endDate><title>&j;</title></game></notification>";
}

// One feed and the state expected once startup has settled. The feed builder is given the current
// time, so a case can place a window edge exactly on it.
struct OutcomeCase {
  const char* name;
  StartupHarness::FeedBuilder feed;
  bool showsCarousel;
  const char* logLine;  // empty: none of the three outcome lines
  // Whether a readable window must be in the settings at the end, which can be true even when no
  // carousel is shown.
  bool storesWindow;
  // Prepares stored settings. By default it does nothing, like a first launch.
  std::function<void()> before = [] {};
};

class LoadingOutcome : public testing::TestWithParam<OutcomeCase> {};

TEST_P(LoadingOutcome, EndsOnTheCarouselOrOnHelp) {
  const OutcomeCase& c = GetParam();
  StartupHarness harness;
  harness.ServeFeed(c.feed);
  // Runs before the launch, because startup compares the feed's window with what is already
  // stored.
  c.before();
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled()) << start->log.All();

  EXPECT_EQ(start->CarouselShown(), c.showsCarousel) << start->log.All();
  // Each line must be logged exactly when the case names it. A case that expects the expired line
  // therefore also fails if the viewed line appears.
  for (const char* line : {"Notification date expired.", "Notification already viewed."})
    EXPECT_EQ(start->log.Contains(line), std::string_view(c.logLine) == line) << line;
  // The feed is delivered in all these cases, even when its text cannot be used, so an unusable
  // reply must not be reported as a failed download.
  EXPECT_FALSE(start->log.ContainsError("Couldn't Get XML File")) << start->log.All();
  // A key being present is not enough, since one case stores words beforehand. Reading the start
  // date back shows that it was replaced by a real date.
  EXPECT_EQ(Settings::HasKey("StartDate") && Settings::HasKey("EndDate") &&
                LoadingController::LoadDateFromPrefs("StartDate") != std::nullopt,
            c.storesWindow);
  // Without a carousel the flow must go on to help by itself. The other cases end with the
  // carousel open.
  if (!c.showsCarousel) ASSERT_TRUE(start->RunUntil([&] { return start->OnHelp(); }));
}

std::string Fixed(std::vector<Entry> entries) { return FeedText(entries); }

// Both edges of the window are outside it: a start or an end equal to now counts as expired. One
// tick either side, 1e-7 of a second, is enough to be inside. A missing end date counts as
// expired, while a missing start date leaves the window open and still stores one. Ids match
// whatever their case. An entry without a title shows nothing, yet its window is stored.
INSTANTIATE_TEST_SUITE_P(
    StartupFeeds, LoadingOutcome,
    testing::Values(
        OutcomeCase{"InsideWindow", [](DateTime) { return Fixed({Markwell(kWindowStart, kWindowEnd)}); }, true, "", true},
        OutcomeCase{"StartEqualsNow", [](DateTime now) { return Fixed({Markwell(now, kWindowEnd)}); }, false,
                    "Notification date expired.", false},
        OutcomeCase{"EndEqualsNow", [](DateTime now) { return Fixed({Markwell(kWindowStart, now)}); }, false,
                    "Notification date expired.", false},
        OutcomeCase{"JustInside", [](DateTime now) { return Fixed({Markwell(now.AddSeconds(-1e-7), now.AddSeconds(1e-7))}); },
                    true, "", true},
        OutcomeCase{"NoEndDate", [](DateTime) { return Fixed({Markwell(kWindowStart, std::nullopt)}); }, false,
                    "Notification date expired.", false},
        OutcomeCase{"NoStartDate", [](DateTime) { return Fixed({Markwell(std::nullopt, kWindowEnd)}); }, true, "", true},
        OutcomeCase{"LowerCaseId",
                    [](DateTime) { return Fixed({Entry{"markwell", kWindowStart, kWindowEnd, "Novidades", {}}}); }, true,
                    "", true},
        OutcomeCase{"OtherApp",
                    [](DateTime) { return Fixed({Entry{"Fernhollow", kWindowStart, kWindowEnd, "Novidades", {}}}); },
                    false, "", false},
        OutcomeCase{"NoIdAttribute",
                    [](DateTime) { return Fixed({Entry{std::nullopt, kWindowStart, kWindowEnd, "Novidades", {}}}); },
                    false, "", false},
        OutcomeCase{"SecondMatchingEntryShows",
                    [](DateTime) {
                      // The first entry has no end date, so it is logged as expired, but the
                      // search goes on and the second one opens the carousel. That is why this
                      // case expects both the log line and the carousel.
                      return Fixed({Markwell(kWindowStart, std::nullopt, "Velho"), Markwell(kWindowStart, kWindowEnd)});
                    },
                    true, "Notification date expired.", true},
        OutcomeCase{"NoTitle", [](DateTime) { return Fixed({Markwell(kWindowStart, kWindowEnd, std::nullopt)}); }, false,
                    "", true},
        OutcomeCase{"AlreadyViewed", [](DateTime) { return Fixed({Markwell(kWindowStart, kWindowEnd)}); }, false,
                    "Notification already viewed.", true,
                    [] {
                      // Stores exactly the window the feed will offer, as an earlier launch would
                      // have done, so it counts as already viewed.
                      LoadingController::SaveDateFromPrefs("StartDate", kWindowStart);
                      LoadingController::SaveDateFromPrefs("EndDate", kWindowEnd);
                    }},
        OutcomeCase{"StoredDatesNotIntegers", [](DateTime) { return Fixed({Markwell(kWindowStart, kWindowEnd)}); }, true,
                    "", true,
                    [] {
                      // Neither text is a whole number, so both read as no date. The window then
                      // counts as new, and real dates replace these texts.
                      Settings::SetString("StartDate", "ontem");
                      Settings::SetString("EndDate", "1.5");
                    }},
        OutcomeCase{"DateNotReadable",
                    [](DateTime) {
                      // A start date that is present but unreadable is not treated like a missing
                      // one: nothing is shown or stored, and neither outcome line is logged.
                      return std::string("<notification><game id=\"Markwell\"><startDate>amanhã</startDate>"
                                         "<title>Novidades</title></game></notification>");
                    },
                    false, "", false},
        OutcomeCase{"PortugueseDates",
                    [](DateTime) {
                      // Month names may be Portuguese, short or in full, with or without "de" and
                      // a time of day.
                      return std::string("<notification><game id=\"Markwell\"><startDate>21 dez 2026</startDate>"
                                         "<endDate>23 de Dezembro de 2026 8:00</endDate>"
                                         "<title>Novidades</title></game></notification>");
                    },
                    true, "", true},
        OutcomeCase{"NotXml", [](DateTime) { return std::string("{\"banners\": []}"); }, false, "", false},
        OutcomeCase{"EmptyReply", [](DateTime) { return std::string(); }, false, "", false},
        OutcomeCase{"NoNotificationRoot",
                    [](DateTime) {
                      // The entry would be shown under the right root. Only the root's name
                      // differs, and that is enough to have it ignored.
                      return "<feed><game id=\"Markwell\"><startDate>" + Iso(kWindowStart) + "</startDate><endDate>" +
                             Iso(kWindowEnd) + "</endDate><title>Novidades</title></game></feed>";
                    },
                    false, "", false},
        OutcomeCase{"DeepNesting", [](DateTime) { return NestedDeeply(100000); }, false, "", false},
        OutcomeCase{"EntityExpansion", [](DateTime) { return EntityBomb(); }, true, "", true}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST(StartupLoadingScreen, EntityReferencesStayUnexpanded) {
  StartupHarness harness;
  harness.ServeFeed([](DateTime) { return EntityBomb(); });
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  // The bare reference is 3 characters long, while expanding it by even a few levels would pass
  // 100. The message prints only the first 100 characters, so a failure stays readable.
  EXPECT_LT(start->Title().size(), 100u) << start->Title().substr(0, 100);
}

TEST(StartupLoadingScreen, ShowsEachWindowOncePerWindowAndAgainAfterSignOut) {
  StartupHarness harness;
  // Captured by reference in the feed builder, so changing it later changes what the next launch
  // receives.
  DateTime end = kWindowEnd;
  harness.ServeFeed([&end](DateTime) { return FeedText({Markwell(kWindowStart, end)}); });

  auto first = harness.Launch();
  ASSERT_TRUE(first->RunUntilSettled());
  EXPECT_TRUE(first->CarouselShown());
  // Dates are stored as the decimal text of their binary form, the same form that
  // LoadDateFromPrefs reads back.
  EXPECT_EQ(Settings::GetString("StartDate"), std::to_string(kWindowStart.ToBinary()));
  EXPECT_EQ(Settings::GetString("EndDate"), std::to_string(kWindowEnd.ToBinary()));
  // Each start is destroyed before the next launch, so only the settings carry over, as between
  // two runs of the app.
  first.reset();

  auto again = harness.Launch();
  ASSERT_TRUE(again->RunUntilSettled());
  EXPECT_TRUE(again->OnHelp());
  EXPECT_TRUE(again->log.Contains("Notification already viewed."));
  again.reset();

  // Moving the end by one hour, with the start unchanged, makes it a new window, so both dates
  // count in the comparison.
  end = kWindowEnd.AddSeconds(3600);
  auto moved = harness.Launch();
  ASSERT_TRUE(moved->RunUntilSettled());
  EXPECT_TRUE(moved->CarouselShown());
  moved.reset();

  // Stands for signing out: the stored window goes with the other settings, and the same feed is
  // shown again.
  Settings::DeleteAll();
  auto signedOut = harness.Launch();
  ASSERT_TRUE(signedOut->RunUntilSettled());
  EXPECT_TRUE(signedOut->CarouselShown());
}

TEST(StartupLoadingScreen, UnreachableFeedLogsTheErrorAndMovesOn) {
  StartupHarness harness;
  harness.SetFeedUrl("http://127.0.0.1:1/mobilegames/banners.xml");
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  EXPECT_TRUE(start->OnHelp());
  ASSERT_TRUE(start->log.ContainsError("Couldn't Get XML File - Error: ")) << start->log.All();
  // The line must go on after the prefix, so that the log gives a reason for the failure.
  for (const auto& line : start->log.Lines())
    if (line.text.starts_with("Couldn't Get XML File - Error: "))
      EXPECT_GT(line.text.size(), std::string("Couldn't Get XML File - Error: ").size());
}

TEST(StartupLoadingScreen, WithoutAFeedAddressNothingIsFetchedAndHelpFollows) {
  StartupHarness harness;
  harness.SetFeedUrl("");
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  EXPECT_TRUE(start->OnHelp());
  // Not one frame was spent downloading, so no request was tried. An empty address is also a
  // normal setup, which is why nothing above debug level may be logged.
  EXPECT_EQ(start->downloadFrames, 0);
  for (const auto& line : start->log.Lines()) EXPECT_EQ(line.level, platform::LogLevel::Debug) << line.text;
}

TEST(StartupLoadingScreen, FeedTooLargeIsANetworkFailure) {
  StartupHarness harness;
  // Five mebibytes of blanks inside a correct root, so size is the only ground for refusing it. It
  // must be logged as a failed download, unlike a reply that arrives but cannot be read.
  harness.ServeFeed([](DateTime) { return "<notification>" + std::string(5 * 1024 * 1024, ' ') + "</notification>"; });
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntilSettled());
  EXPECT_TRUE(start->OnHelp());
  EXPECT_TRUE(start->log.ContainsError("Couldn't Get XML File - Error: ")) << start->log.All();
}

TEST(StartupLoadingScreen, HelpComesFiveAndAHalfSecondsPlusTheDownloadAfterTheStart) {
  StartupHarness harness;
  // The entry belongs to another app, so no carousel holds up the move to help.
  harness.ServeFeed([](DateTime) { return FeedText({Entry{"Fernhollow", kWindowStart, kWindowEnd, "Novidades", {}}}); });
  auto start = harness.Launch();
  ASSERT_TRUE(start->RunUntil([&] { return start->OnHelp(); }));
  // The app's clock starts at kNow, so the difference in ticks is the time since launch, turned
  // into seconds.
  double elapsed = double(platform::Clock::NowLocal().Ticks() - kNow.Ticks()) / DateTime::kTicksPerSecond;
  // The length of the download varies from run to run, so it is measured in frames and added to
  // the expected time. With 12 download frames, help is due at 5.5 seconds plus 12 frame times.
  double download = start->downloadFrames * double(platform::HeadlessBackend::kFrameTime);
  // The margin of two and a half frames allows for steps that begin only on the next frame.
  EXPECT_NEAR(elapsed, 5.5 + download, 2.5 * platform::HeadlessBackend::kFrameTime)
      << "download " << download << " s";
}

// A stored text and the date it must read as, with nullopt for a text that must be refused.
struct StoredDateCase {
  const char* name;
  const char* text;
  std::optional<DateTime> date;
};

class StoredDate : public testing::TestWithParam<StoredDateCase> {};

TEST_P(StoredDate, ReadsOnlySigned64BitIntegers) {
  // No launch is needed: the text is put straight into the settings and read back by the loader.
  StartupHarness harness;
  Settings::SetString("StartDate", GetParam().text);
  auto date = LoadingController::LoadDateFromPrefs("StartDate");
  EXPECT_EQ(date, GetParam().date);
}

// One leading plus and blanks around the number are accepted, but a second sign, a blank inside or
// a trailing letter is not. The overflow text has twenty digits, more than a signed 64-bit value
// can hold. Minus one does fit, but with all its bits set it gives no valid date. Zero is a real
// value and reads as the default date, not as nullopt.
INSTANTIATE_TEST_SUITE_P(StartupTexts, StoredDate,
                         testing::Values(StoredDateCase{"PlainTicks", "636318720000000000", DateTime(2017, 6, 1)},
                                         StoredDateCase{"Zero", "0", DateTime()},
                                         StoredDateCase{"Empty", "", std::nullopt},
                                         StoredDateCase{"Word", "abc", std::nullopt},
                                         StoredDateCase{"TrailingLetter", "636318720000000000x", std::nullopt},
                                         StoredDateCase{"Overflow", "99999999999999999999", std::nullopt},
                                         StoredDateCase{"KindThree", "-1", std::nullopt},
                                         StoredDateCase{"LeadingPlus", "+636318720000000000", DateTime(2017, 6, 1)},
                                         StoredDateCase{"Blanks", " \t636318720000000000 \n", DateTime(2017, 6, 1)},
                                         StoredDateCase{"PlusAndBlanks", "  +0 ", DateTime()},
                                         StoredDateCase{"TwoSigns", "+-1", std::nullopt},
                                         StoredDateCase{"LonePlus", "+", std::nullopt},
                                         StoredDateCase{"InnerBlank", "636318720 000000000", std::nullopt}),
                         [](const testing::TestParamInfo<StoredDateCase>& info) { return std::string(info.param.name); });

TEST(StartupStoredDate, SavesNothingWithoutADateAndKeepsLocalTimesAcrossTheRoundTrip) {
  StartupHarness harness;
  // Saving nullopt must not create the key, so that a later HasKey still tells whether a date was
  // stored.
  LoadingController::SaveDateFromPrefs("EndDate", std::nullopt);
  EXPECT_FALSE(Settings::HasKey("EndDate"));
  DateTime local = DateTime(2017, 6, 1, 14, 7, 9).ToLocal();
  LoadingController::SaveDateFromPrefs("EndDate", local);
  EXPECT_EQ(LoadingController::LoadDateFromPrefs("EndDate"), local);
  // The kind is checked on its own, so the stored form has to keep both the moment and the fact
  // that it is local time.
  EXPECT_EQ(LoadingController::LoadDateFromPrefs("EndDate")->Kind(), platform::DateTimeKind::Local);
}

}  // namespace
}  // namespace startup_test
