// The owner's live table against the real service: changes made while the service is down and
// the app restarted arrive complete, in order and once; an ended table or a wrong key stops
// the sharing with a notice.
#include "live/live_share.h"
#include "live/live_table_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/app_config.h"
#include "core/app_core.h"
#include "model/record_builders.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/record_json.h"
#include "platform/net/http_client.h"
#include "platform/time/clock.h"
#include "service_api.h"
#include "service_process.h"
#include "support/test_app.h"

using namespace Vessora::Tallykeep::V2;
using tk::service::testing::ServiceApi;
using tk::service::testing::ServiceProcess;
using tk::service::testing::TempDir;

namespace {

// The tests change game as a player would, and the share reads it through its source, keeps events
// in its file and sends them to a service running as a process of its own. What arrived is then
// read back from the service and compared with game.
class LiveShareAgainstTheService : public ::testing::Test {
 protected:
  LiveShareAgainstTheService() {
    game.SetPlayers({{0, {"Ana"}}, {1, {"Bia"}}});
    game.Matches().push_back(model_test::MatchOf({0, 0}));
    // The address must be in place before the app core and the share start. It holds the port of
    // the process already started below.
    AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:" + std::to_string(port));
    AppConfig::Override("AnalyticsCollectUrl", "");
    StartAppCore(app.engine());
    StartShare();
  }

  // As the play screen does: every match but the last is confirmed.
  void StartShare(bool withScreen = true) {
    StartLiveShare(app.engine());
    // The lambda reads game anew on every call, so a test only has to change game for the next
    // read to see it. At least one match must be there, since the last is taken as the open one.
    if (withScreen) Share().SetSource([this] { return LiveStateOf(game, 0, game.Matches().size() - 1, game.Matches().back().get(), false, 0); });
  }
  // What a kill and a new start do to the live share: only its file is left.
  void RestartShare(bool withScreen = true) {
    app.engine().Destroy(Share().GetObject());
    // The destroyed object is gone only after a frame, and a new share must not start beside the
    // old one.
    app.backend.Frame();
    ASSERT_EQ(LiveShare::Instance(), nullptr);
    StartShare(withScreen);
  }
  LiveShare& Share() { return *LiveShare::Instance(); }
  std::filesystem::path File() { return platform::DataFolder::File(LiveShare::kFileName); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform::HttpClient::Shared().Poll(1);
      app.backend.Frame();
    }
  }
  // Runs frames, the clock leaping past every back-off, until `done` (a guard of real time).
  bool RunUntil(const std::function<bool()>& done) {
    // Measured on the steady clock because the loop itself moves the platform's clock, one second
    // a turn.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested first, so one that already holds runs no frames.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::HttpClient::Shared().Poll(5);
      platform::Clock::Advance(1);
      app.backend.Frame();
    }
    return true;
  }
  bool Shared() {
    Share().Begin();
    // Waiting for no unsent events means that the service has the opening events before a test
    // goes on.
    return RunUntil([&] { return Share().GetStatus() == LiveShare::Status::On && Share().Unsent() == 0; });
  }
  // Needs a saved table: value() throws when the file holds none.
  std::string Code() { return LoadLiveTable(File()).value().code; }
  nlohmann::json Events(const std::string& code) {
    // Events are numbered from 1, so after=0 asks for the whole list.
    return ServiceApi(service->Client()).Get("/live/" + code + "/events.json?after=0").json;
  }
  void SetPoints(int a, int b) {
    game.Matches().back()->Scores()[0]->points = a;
    game.Matches().back()->Scores()[1]->points = b;
  }

  // The order matters: the process needs its data folder, and port is read from the running
  // process. Being optional, the service can be taken down and started again in a test, while port
  // and the folder stay for the next process.
  TempDir serviceData;
  std::optional<ServiceProcess> service{std::in_place, serviceData.Path()};
  int port = service->Port();
  test_support::TestApp app;
  Gambling game = model_test::NewGambling(Game::Truco, Type::Running, 5, TypePlayers::Single, 2);
};

// A follower's game from the events: confirmed matches' scores, then the open points.
std::string Replayed(const nlohmann::json& events) {
  LiveTableView view;
  // Each event must parse and also apply to the view in the order received; a gap or a wrong order
  // shows up here with its text.
  for (const auto& event : events) EXPECT_TRUE(view.Apply(ParseLiveEvent(event.dump()).value())) << event.dump();
  const Gambling& game = *view.Record();
  std::string text;
  for (std::size_t i = 0; i < view.Confirmed(); ++i) text += platform::ToJsonText(*game.Matches()[i]) + " ";
  for (const auto& score : game.Matches().back()->Scores()) text += std::to_string(score->points) + ",";
  return text;
}

// Writes the owner's game in the same form as Replayed, so the two texts can be compared; a change
// of format must be made in both. Writing i + 1 < size() keeps an empty list from wrapping around.
std::string Expected(const Gambling& game) {
  std::string text;
  for (std::size_t i = 0; i + 1 < game.Matches().size(); ++i) text += platform::ToJsonText(*game.Matches()[i]) + " ";
  for (const auto& score : game.Matches().back()->Scores()) text += std::to_string(score->points) + ",";
  return text;
}

}  // namespace

TEST_F(LiveShareAgainstTheService, ChangesWhileTheServiceIsDownAndAfterARestartArriveCompleteInOrderOnce) {
  ASSERT_TRUE(Shared());
  const std::string code = Code();
  ASSERT_EQ(service->Stop(), 0);
  service.reset();

  // Hold-to-repeat: a point a frame for two seconds.
  for (int i = 1; i <= 120; ++i) {
    SetPoints(i, 0);
    Frames(1);
  }
  game.Matches().push_back(model_test::MatchOf({0, 0}));  // confirmed
  Frames(30);
  SetPoints(0, 7);
  Frames(30);
  // Keeps the file while events are still unsent, to be put back near the end of the test.
  const std::string beforeKill = platform::ReadFile(File()).value();
  RestartShare();
  game.Matches()[0]->Scores()[1]->points = 4;  // corrected on the score sheet
  Frames(30);
  game.Matches().pop_back();  // undo reopens the first match
  Frames(30);
  // The first match stood at 120 x 0, was corrected to 120 x 4 and reopened, so the game ends at
  // 121 x 4 with no confirmed match. The replay must reach the same state through all the steps
  // between.
  SetPoints(121, 4);
  Frames(30);
  EXPECT_GT(Share().Unsent(), 0u);

  // The same folder and port let the new process find the table and the app reach it at the
  // address it already has.
  service.emplace(serviceData.Path(), "127.0.0.1:" + std::to_string(port));
  // Not being busy matters as well: no request may still be on its way when the events are read.
  ASSERT_TRUE(RunUntil([&] { return Share().Unsent() == 0 && !platform::HttpClient::Shared().Busy(); }));
  const nlohmann::json events = Events(code)["events"];
  // Numbers that run 1, 2, 3 with no gap prove at once that nothing was lost, doubled or put out
  // of order.
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], i + 1) << events[i].dump();
  EXPECT_EQ(Replayed(events), Expected(game));
  int pointEvents = 0;
  for (const auto& event : events) pointEvents += event["type"] == "points";
  EXPECT_LE(pointEvents, 12) << "a burst is told a few times a second";

  // As after replies lost on the way (the file from before the kill, no screen yet): its
  // events go again, count as sent, and the service keeps one of each.
  ASSERT_TRUE(platform::WriteFileAtomically(File(), beforeKill));
  RestartShare(false);
  // Without unsent events in the old file the rest would pass without sending anything twice.
  ASSERT_GT(Share().Unsent(), 0u);
  ASSERT_TRUE(RunUntil([&] { return Share().Unsent() == 0 && !platform::HttpClient::Shared().Busy(); }));
  EXPECT_EQ(Share().GetStatus(), LiveShare::Status::On);
  EXPECT_EQ(Events(code)["events"], events);
}

TEST_F(LiveShareAgainstTheService, ARunningClockGoesWithTheOwnersTimeOfReadingEvenWhenSentLater) {
  ASSERT_TRUE(Shared());
  const std::string code = Code();
  ASSERT_EQ(service->Stop(), 0);
  service.reset();
  // Replaces the source with one whose clock runs and stands at 42 seconds, while the service is
  // down.
  Share().SetSource([this] { return LiveStateOf(game, 0, game.Matches().size() - 1, game.Matches().back().get(), true, 42); });
  const std::int64_t before = platform::Clock::NowUtc().UnixMilliseconds();
  Frames(30);
  const std::int64_t after = platform::Clock::NowUtc().UnixMilliseconds();
  // Puts the sending at least 90 seconds after the reading. With before and after taken around the
  // reading, an at_ms set at the time of sending would fall outside the range.
  platform::Clock::Advance(90);

  service.emplace(serviceData.Path(), "127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(RunUntil([&] { return Share().Unsent() == 0 && !platform::HttpClient::Shared().Busy(); }));
  const nlohmann::json events = Events(code)["events"];
  const auto clock = std::find_if(events.begin(), events.end(), [](const auto& event) { return event["type"] == "clock"; });
  ASSERT_NE(clock, events.end()) << events.dump();
  EXPECT_EQ((*clock)["elapsed_ms"], 42000);
  EXPECT_GE((*clock)["at_ms"].get<std::int64_t>(), before);
  EXPECT_LE((*clock)["at_ms"].get<std::int64_t>(), after);
}

TEST_F(LiveShareAgainstTheService, AnEndedTableOrAWrongKeyStopsTheSharingWithANotice) {
  // Each spoil function receives the saved table and may change it or act on the service with it;
  // the result is written back to the file in either case.
  struct Case {
    const char* name;
    std::function<void(LiveTable&)> spoil;
    const char* notice;
  };
  const Case cases[] = {
      {"ended by the owner elsewhere",
       [&](LiveTable& table) {
         ASSERT_EQ(ServiceApi(service->Client()).Delete("/live/" + table.code + ".json", {{LiveShare::kOwnerKeyHeader, table.ownerKey}}).status, 200);
       },
       LiveShare::kEndedNotice},
      {"another key", [](LiveTable& table) { table.ownerKey = std::string(64, '0'); }, LiveShare::kNotOwnerNotice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Shared());
    LiveTable table = LoadLiveTable(File()).value();
    c.spoil(table);
    ASSERT_TRUE(SaveLiveTable(File(), table));
    // The new share starts from the spoiled file, and the points changed next give it something to
    // send, which the service then turns down.
    RestartShare();
    SetPoints(3, 1);
    ASSERT_TRUE(RunUntil([&] { return Share().GetStatus() == LiveShare::Status::Off; }));
    EXPECT_EQ(Share().TakeNotice(), c.notice);
    EXPECT_FALSE(platform::FileExists(File()));
    // Sets the score back for the next case, which begins a new table of its own.
    SetPoints(0, 0);
  }
}

TEST_F(LiveShareAgainstTheService, StoppingEndsTheFollowersViewAndAnEndedGameSendsItsEnd) {
  ASSERT_TRUE(Shared());
  const std::string stopped = Code();
  Share().Stop();
  // The file goes away once the ending is dealt with, so its absence is the sign to wait for.
  ASSERT_TRUE(RunUntil([&] { return !platform::FileExists(File()); }));
  nlohmann::json reply = Events(stopped);
  EXPECT_EQ(reply["ended"], true);
  EXPECT_EQ(reply["reason"], "owner");

  ASSERT_TRUE(Shared());
  const std::string finished = Code();
  game.Matches().back()->Scores()[0]->points = 12;
  // All matches count as confirmed here and none is open, hence size() without the - 1 and a null
  // match. That is why the last match arrives as a match event just before the end.
  Share().EndGame(LiveStateOf(game, 0, game.Matches().size(), nullptr, false, 0));
  ASSERT_TRUE(RunUntil([&] { return !platform::FileExists(File()); }));
  const nlohmann::json events = Events(finished)["events"];
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2]["type"], "match");
  EXPECT_EQ(events.back()["type"], "end");
  EXPECT_EQ(events.back()["reason"], "game");
  // An ending the owner asked for leaves no notice, unlike the refusals in the test above.
  EXPECT_EQ(Share().TakeNotice(), "");
}

TEST_F(LiveShareAgainstTheService, MoreEventsThanTheServiceTakesAtOnceWaitAndAllArrive) {
  ASSERT_TRUE(Shared());
  const std::string code = Code();
  platform::LogCapture log;
  // A change at every read: more than the service's burst, all kept before the first goes.
  for (int i = 1; i <= 60; ++i) {
    SetPoints(i, 0);
    // Each turn moves the clock by one full telling interval, so no two changes are merged into
    // one event, as they are when points change on every frame.
    platform::Clock::Advance(LiveShare::kTellEverySeconds);
    app.backend.Frame();
  }
  ASSERT_TRUE(RunUntil([&] { return Share().Unsent() == 0 && !platform::HttpClient::Shared().Busy(); }));
  // Shows that the limit was really met; otherwise the test could pass without a single refused
  // event.
  EXPECT_TRUE(log.ContainsError("Eventos demais nesta mesa")) << "the service's limit was not reached";
  const nlohmann::json events = Events(code)["events"];
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], i + 1);
  // The last of the 60 changes, 60 x 0, must come last, after the refused events have been sent
  // again.
  EXPECT_EQ(events.back()["points"], nlohmann::json::array({60, 0}));
}
