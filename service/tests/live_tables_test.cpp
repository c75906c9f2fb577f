/*
 * Covers the life of a live table: opening, sending, following, resuming and ending by its owner
 * or by idleness. Followers run through `std::async` while the test thread sends, and `get()`
 * collects what they saw once they stop or the stream closes. Sequence numbers double as the
 * stream's event ids, so comparing ids checks order and completeness together. The expiry test
 * moves a clock of its own instead of waiting.
 */
#include <future>
#include <regex>

#include "live_support.h"
#include "protection_support.h"
#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using LiveTablesTest = ServiceTest;
using Ids = std::vector<std::string>;

std::string Events(const LiveTable& table) { return "/live/" + table.code + "/events"; }

TEST_F(LiveTablesTest, ANewTableHasAShortCodeWithoutLookAlikesAndASecretKey) {
  const Reply reply = api_.Post("/live.json", {}, "", "application/x-www-form-urlencoded");
  ExpectJson(reply, 201);
  const std::string code = reply.json["code"];
  // The allowed set leaves out 0, 1, I, L and O.
  EXPECT_TRUE(std::regex_match(code, std::regex("[2-9A-HJKMNP-Z]{6}"))) << code;
  EXPECT_EQ(reply.json["url"], "/mesa/" + code);
  EXPECT_TRUE(std::regex_match(std::string(reply.json["owner_key"]), std::regex("[0-9a-f]{64}")));
  EXPECT_NE(OpenLiveTable(api_).code, code);

  const std::string token = api_.SignUp({});
  EXPECT_EQ(api_.Post("/live.json", {{"UserToken", token}}, "", "").status, 201);
  // Of the three tables opened by now only the last was made with a token, so one row has a user.
  EXPECT_EQ(CountRows(data_.Path(), "live_tables WHERE user_id IS NOT NULL"), 1);
  // An unknown token is refused; it does not quietly yield a table without an account.
  ExpectMessage(api_.Post("/live.json", {{"UserToken", std::string(64, 'a')}}, "", ""), 401);
}

TEST_F(LiveTablesTest, FollowersGetEveryEventInOrderAndCanResume) {
  const LiveTable table = OpenLiveTable(api_);
  // The gap between 2 and 5 is intended: numbers must rise but need not be consecutive.
  for (int seq : {1, 2, 5}) ExpectJson(SendPoint(api_, table, seq), 201);
  // A resend of what was stored is acknowledged and stored once; the owner numbers as it likes.
  ExpectJson(SendPoint(api_, table, 2), 200);
  // 3 was never stored and lies below 5, the highest so far, so it conflicts, whereas the resent 2
  // was already there.
  ExpectMessage(SendPoint(api_, table, 3), 409);

  auto live = std::async(std::launch::async, [&] {
    // The follower may connect before or after event 6 is stored. Either way it must see four
    // events, each once, across the change from stored to live ones.
    return Follow(service_.Client(), Events(table), {}, [](const auto& events) { return events.size() == 4; });
  });
  ExpectJson(SendPoint(api_, table, 6), 201);
  const auto events = live.get();
  EXPECT_EQ(IdsOf(events), (Ids{"1", "2", "5", "6"}));
  EXPECT_EQ(nlohmann::json::parse(events[2].data), nlohmann::json({{"seq", 5}, {"points", 5}}));

  // Resumes from a given point and stops after two events, whether or not more would follow.
  auto after = [&](const httplib::Headers& headers, const std::string& query) {
    return IdsOf(Follow(service_.Client(), Events(table) + query, headers,
                        [](const auto& events) { return events.size() == 2; }));
  };
  EXPECT_EQ(after({{"Last-Event-ID", "2"}}, ""), (Ids{"5", "6"}));
  // Resuming after 1 would give 2, 5 and 6, but the helper stops at the second.
  EXPECT_EQ(after({}, "?last_event_id=1"), (Ids{"2", "5"}));
  ExpectMessage(api_.Get(Events(table), {{"Last-Event-ID", "x"}}), 400);

  const Reply page = api_.Get(Events(table) + ".json?after=2");
  ExpectJson(page, 200);
  EXPECT_EQ(page.json, nlohmann::json::parse(R"({"events":[{"points":5,"seq":5},{"points":6,"seq":6}],"ended":false})"));
  // Codes are read without regard to letter case.
  std::string lower = table.code;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  EXPECT_EQ(api_.Get("/live/" + lower + "/events.json").json["events"].size(), 4u);
}

TEST_F(LiveTablesTest, OnlyTheOwnerKeySendsOrEnds) {
  const LiveTable table = OpenLiveTable(api_);
  const LiveTable other = OpenLiveTable(api_);
  // A missing key, a malformed one and a genuine key of another table, which must not open this
  // one.
  for (const std::string& key : {std::string(), std::string("abc"), other.owner_key}) {
    ExpectMessage(SendPoint(api_, {table.code, key}, 1), 403);
    ExpectMessage(api_.Delete("/live/" + table.code + ".json", {{"Live-Owner-Key", key}}), 403);
  }
  // 201 rather than 200 shows that number 1 was still free, so the refused attempts stored
  // nothing.
  ExpectJson(SendPoint(api_, table, 1), 201);
  ExpectMessage(api_.Delete("/live/" + table.code + ".json", {{"Live-Owner-Key", table.owner_key}}), 200);
}

TEST_F(LiveTablesTest, BadEventsAreRefusedWithAReason) {
  const LiveTable table = OpenLiveTable(api_);
  // After the two bodies that are no JSON object come a missing, a zero and a textual `seq`, then
  // a `type` that is not text and nesting that goes too deep.
  for (const std::string& body : {std::string("not json"), std::string("[1]"), std::string(R"({"points":1})"),
                                  std::string(R"({"seq":0})"), std::string(R"({"seq":"1"})"),
                                  std::string(R"({"seq":1,"type":3})"), std::string(R"({"seq":1,"a":[[[[[[[[[1]]]]]]]]]})")}) {
    ExpectMessage(SendLiveEvent(api_, table, body), 400);
  }
  // Valid JSON that is merely too large gets 413, apart from the 400 for malformed events.
  ExpectMessage(SendLiveEvent(api_, table, R"({"seq":1,"note":")" + std::string(17000, 'a') + "\"}"), 413);
  EXPECT_EQ(api_.Get(Events(table) + ".json").json["events"].size(), 0u);
}

TEST_F(LiveTablesTest, TheOwnerEndsTheTableAndFollowersGetAFinalEnd) {
  const LiveTable by_event = OpenLiveTable(api_);
  ExpectJson(SendPoint(api_, by_event, 1), 201);
  // No stop condition is given, so `Follow` returns only when the stream closes or goes silent for
  // its read timeout.
  auto live = std::async(std::launch::async, [&] { return Follow(service_.Client(), Events(by_event)); });
  ExpectJson(SendLiveEvent(api_, by_event, R"({"seq":2,"type":"end"})"), 201);
  auto events = live.get();  // returns because the stream closes
  // The point, the owner's own end event with id 2, and the closing "end" that the stream adds.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(IdsOf(events), (Ids{"1", "2"}));
  EXPECT_EQ(events.back().name, "end");
  EXPECT_EQ(nlohmann::json::parse(events.back().data)["reason"], "owner");
  ExpectMessage(SendPoint(api_, by_event, 3), 410);
  // Resending the stored end event is still acknowledged after the close, so an owner who missed
  // the reply can repeat it; only new events get 410.
  ExpectJson(SendLiveEvent(api_, by_event, R"({"seq":2,"type":"end"})"), 200);

  const LiveTable by_delete = OpenLiveTable(api_);
  auto waiting = std::async(std::launch::async, [&] { return Follow(service_.Client(), Events(by_delete)); });
  // This may run before the follower has connected, and a latecomer too must get the single
  // closing event.
  const Reply ended = api_.Delete("/live/" + by_delete.code + ".json", {{"Live-Owner-Key", by_delete.owner_key}});
  ExpectMessage(ended, 200);
  events = waiting.get();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "end");
  const Reply page = api_.Get(Events(by_delete) + ".json");
  EXPECT_EQ(page.json["ended"], true);
  EXPECT_EQ(page.json["reason"], "owner");
}

TEST_F(LiveTablesTest, TheShortLinkOpensTheWebAppInFollowerMode) {
  httplib::Client client = service_.Client();
  // No table with this code was opened in this test: the redirect does not look it up, it only
  // puts the code in upper case.
  const auto reply = client.Get("/mesa/k7qx2m");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 302);
  EXPECT_EQ(reply->get_header_value("Location"), "/app/?mesa=K7QX2M");
  // Only letters and digits pass on into the address.
  const auto odd = client.Get("/mesa/K7%22%3Cb");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->status, 404);
}

TEST(LiveTableExpiry, ATableIdleForADayEnds) {
  constexpr std::int64_t kStart = 1'800'000'000;
  ClockedService service(kStart);
  ServiceApi api = service.Api();
  const LiveTable table = OpenLiveTable(api);
  ExpectJson(SendPoint(api, table, 1), 201);
  // One hour short of the limit. The event sent next restarts the count, so the table outlives its
  // first 24 hours.
  service.Advance(23 * 3600);
  ExpectJson(SendPoint(api, table, 2), 201);  // activity keeps it open

  std::promise<void> connected;
  auto live = std::async(std::launch::async, [&] {
    return Follow(service.Client(), "/live/" + table.code + "/events", {}, [&](const auto& events) {
      if (events.size() == 2) connected.set_value();
      return false;
    });
  });
  // Both events must have arrived before the clock moves, so the end reaches a stream that is
  // already open.
  connected.get_future().wait();
  // Now 47 hours after the start but exactly 24 after the last event, which is what counts as
  // idle.
  service.Advance(24 * 3600);
  const auto events = live.get();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events.back().name, "end");
  EXPECT_EQ(nlohmann::json::parse(events.back().data)["reason"], "idle");
  ExpectMessage(SendPoint(api, table, 3), 410);
  EXPECT_EQ(api.Get("/live/" + table.code + "/events.json").json["reason"], "idle");
}

}  // namespace
}  // namespace tk::service::testing
