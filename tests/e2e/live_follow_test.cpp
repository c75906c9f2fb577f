// Follower mode of the app executable, headless, on live tables of the real service whose
// events the test sends as an owner would.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/time/date_time.h"
#include "service_api.h"
#include "service_process.h"
#include "support/app_process.h"

namespace {

using tk::service::testing::ServiceApi;
using tk::service::testing::ServiceProcess;
using tk::service::testing::TempDir;

// The first event of a table: a Truco game, best of three between two pairs, with no match played
// yet. Events added after it go on from seq 2.
const char* const kStart =
    R"({"seq":1,"type":"start","game":"truco","record":{"game":"truco","type":"bestof","num_matches":3,)"
    R"("type_players":"doubles","num_players":4,"players":["Ana e Bia","Caio e Duda"],"matches":[]},)"
    R"("decision":{"rule":"victories","target":0},"initial_value":0})";

// The members are built in the order they are declared, and each needs the ones before it: the
// service its data folder, the address and the API client the running service.
struct Fixture {
  TempDir serviceData;
  TempDir appData;
  ServiceProcess service{serviceData.Path()};
  std::string base = "http://127.0.0.1:" + std::to_string(service.Port());
  ServiceApi api{service.Client()};

  // A table holding `events` (JSON texts); its code.
  std::string Table(const std::vector<std::string>& events) {
    // The reply carries the code that followers use and the owner key that each event must be sent
    // with.
    auto table = api.Post("/live.json", {}, "", "application/x-www-form-urlencoded");
    EXPECT_EQ(table.status, 201);
    // Sent one at a time in the order given, which has to agree with their seq numbers. The checks
    // are EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    for (const std::string& event : events)
      EXPECT_EQ(api.Post("/live/" + std::string(table.json["code"]) + "/events.json",
                         {{"Live-Owner-Key", table.json["owner_key"]}}, event, "application/json")
                    .status,
                201);
    return table.json["code"];
  }

  // An empty url means the fixture's own service; another one is passed to follow a table at an
  // address where nothing answers.
  test_support::AppRun Follow(const std::string& code, const std::string& script, const std::string& url = "") {
    return test_support::RunApp({.dataDir = appData.Path(), .serviceUrl = url.empty() ? base : url, .script = script,
                                 .extraArgs = {"--follow", code}});
  }
};

// The clock is stopped at 61500 ms, so it shows 01:01 however long the app takes to start. The 12
// is looked for after opening the score sheet, where the finished match is listed.
TEST(LiveFollow, TheFollowerShowsTheOwnersGameReadOnlyAndTheTrophyAtTheEnd) {
  Fixture f;
  const std::vector<std::string> game = {
      kStart, R"({"seq":2,"type":"match","index":0,"match":{"time":"00:04:10","scores":[{"player":0,"points":12},{"player":1,"points":9}]}})",
      R"({"seq":3,"type":"points","points":[7,4]})", R"({"seq":4,"type":"clock","running":false,"elapsed_ms":61500})"};
  const std::string playing = f.Table(game);
  auto run = f.Follow(playing,
                      "waitfor Truco · ao vivo 10\nexpect CAIO\nexpect 7\nexpect 01:01\nchecklayout\n"
                      "tap Placar\nwaitfor em jogo 3\nexpect 12\nquit\n");
  EXPECT_EQ(run.status, 0) << run.out << run.err;

  // A second table gets the same events plus another match and the end. Won 12 to 9 and 12 to 2,
  // the best of three is over with two victories.
  std::vector<std::string> ended = game;
  ended.push_back(R"({"seq":5,"type":"match","index":1,"match":{"time":"00:02:00","scores":[{"player":0,"points":12},{"player":1,"points":2}]}})");
  ended.push_back(R"({"seq":6,"type":"end","reason":"game"})");
  run = f.Follow(f.Table(ended), "waitfor ganharam! 10\nexpect 2 vitórias\nchecklayout\ntap Placar\nwaitfor 00:02:00 3\nquit\n");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST(LiveFollow, AFollowerThatJoinsLateCountsARunningClockOnFromTheOwnersReading) {
  Fixture f;
  const std::string clock = "2026-12-22T20:00:00";
  // The same moment as the clock given to the app, turned from local time into UTC milliseconds,
  // the unit of at_ms in the events.
  const std::int64_t now = platform::DateTime(2026, 12, 22, 20, 0, 0).ToUniversal().UnixMilliseconds();
  const auto readAt = [](std::int64_t at) {
    return R"({"seq":2,"type":"clock","running":true,"elapsed_ms":0,"at_ms":)" + std::to_string(at) + "}";
  };
  struct Case {
    std::int64_t at;
    std::string shown;
  };
  // Read 90 s before the follower's now; two days before (a clock set wrong): from 0 on joining.
  for (const Case& c : {Case{now - 90'000, "01:3"}, Case{now - 2LL * 24 * 60 * 60 * 1000, "00:0"}}) {
    // Calls RunApp directly because Follow has no way to set the clock.
    auto run = test_support::RunApp({.dataDir = f.appData.Path(), .serviceUrl = f.base,
                                     .script = "waitfor Truco · ao vivo 10\nexpect " + c.shown + "\nquit\n", .clock = clock,
                                     .extraArgs = {"--follow", f.Table({kStart, readAt(c.at)})}});
    EXPECT_EQ(run.status, 0) << c.shown << run.out << run.err;
  }
}

TEST(LiveFollow, UnknownStoppedAndUnreachableTablesAreToldInPortuguese) {
  Fixture f;
  struct Case {
    std::string code;
    std::string text;
    std::string url;
  };
  // An unknown code and one of the wrong length get the same message. A table stopped by its owner
  // is told differently depending on whether a game had started: with a start event the owner
  // stopped sharing, without one the table has ended.
  const Case cases[] = {
      {"ZZZZZZ", "Mesa ao vivo não encontrada.", ""},
      {"abc", "Mesa ao vivo não encontrada.", ""},
      {f.Table({kStart, R"({"seq":2,"type":"end","reason":"owner"})"}), "parou de compartilhar", ""},
      {f.Table({R"({"seq":1,"type":"end","reason":"owner"})"}), "Esta mesa ao vivo terminou.", ""},
      // Nothing listens on port 9 of the loopback: the follower keeps trying.
      {"K7QX2M", "Reconectando…", "http://127.0.0.1:9"},
  };
  for (const Case& c : cases) {
    // Names the code in each failure, since the loop goes on with the remaining cases after one
    // fails.
    SCOPED_TRACE(c.code);
    auto run = f.Follow(c.code, "waitfor " + c.text + " 10\nchecklayout\nquit\n", c.url);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
  }
}

}  // namespace
