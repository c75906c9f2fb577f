/*
 * Drives the game history screen in a headless app against a local server and checks its rows, the
 * matches popup, the paging and the warnings. A test first registers canned replies and then opens
 * the screen, because opening it is what asks for the list; only then are rows and popup read from
 * the scene. Checks look at both ends: what the components show and which targets and headers
 * reached the server. The tests for a refused and an unreachable service set up an address and an
 * app of their own.
 */
#include <cstdio>

#include "core/app_core.h"
#include "model/game_data.h"
#include "online/gambling_online_controller.h"
#include "online/match_list_item.h"
#include "online/running_match_list_item.h"
#include "online/running_match_popup.h"
#include "core/web_service.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/render/fonts.h"
#include "platform/ui/picture.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/scroll_view.h"
#include "shell/basic_modal.h"

using namespace Vessora::Tallykeep::V2;
using online_test::OnlineTest;

namespace {

// The user token is stored before a screen opens, so that the list request can carry it in its
// UserToken header.
class OnlineProfileTest : public OnlineTest {
 protected:
  OnlineProfileTest() { platform::Settings::SetString(kUserTokenKey, "tok"); }
  // Serves `body` with `status` for `path`, then opens the history.
  void Serve(const std::string& path, int status, std::string body) {
    // The handler outlives this call, so status and body are captured by value. The path is a
    // pattern matched without the query: "/gambling.json" also answers "/gambling.json?limit=50".
    // Only the route is set here; OpenAndWait opens the screen.
    server.Server().Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    });
  }
  // Routes must be registered before this call. The request's arrival does not mean that its reply
  // is on screen, so a further 0.3 seconds pass before rows are read. A failed ASSERT leaves only
  // this helper; the calling test goes on.
  void OpenAndWait() {
    platform::LogCapture log;
    Open("Profile");
    ASSERT_TRUE(RunUntil([&] { return !ReceivedAt("/gambling.json?limit=50").empty(); }));
    app.driver.Wait(0.3);
  }
  std::vector<MatchListItem*> Items() {
    return app.engine().FindByName("History")->GetComponentsInChildren<MatchListItem>();
  }
  // Walks down from the first root object. Tests also call this while the popup is closed, to
  // check that it stayed closed.
  RunningMatchPopup& Popup() {
    return *app.engine().Roots().front()->FindChild("MatchesPopup")->GetComponent<RunningMatchPopup>();
  }
  // The popup's matches: each title followed by its "name=points" scores.
  std::vector<std::vector<std::string>> PopupMatches() {
    std::vector<std::vector<std::string>> out;
    for (auto* match : Popup().GetObject().GetComponentsInChildren<RunningMatchListItem>()) {
      // Rows already marked as destroyed may still hang below the popup after a second game is
      // opened; counting them would mix the matches of two games.
      if (match->GetObject().IsDestroyed()) continue;
      std::vector<std::string> row{match->Title()};
      for (auto* score : match->GetObject().GetComponentsInChildren<ScoreListItem>())
        row.push_back(score->PlayerName() + "=" + score->Points());
      out.push_back(row);
    }
    return out;
  }
};

}  // namespace

// Of seven entries six are listed: the bare 5 is dropped. Games 1 and 3 share 09:30 and keep their
// reply order, while game 4 without a date and game 6 with a numeric one go last, with no date
// shown.
TEST_F(OnlineProfileTest, ListsGamesNewestFirstWithTiesInReplyOrderAndDatesAsWritten) {
  Serve("/gambling.json", 200, R"({"gamblings":[
    {"id":"1","game_name":"Truco","created":"2024-05-01 09:30:00"},
    {"id":"2","game_name":"Buraco","created":"2024-05-01 14:07:09"},
    {"id":"3","game_name":"Mau-Mau","created":"2024-05-01 09:30:00"},
    5,
    {"id":"4","game_name":"Poker"},
    {"id":"5","game_name":"Jogo Novo","created":"2023-12-31 23:59:59"},
    {"id":"6","game_name":"Sueca","created":20240101}]})");
  OpenAndWait();
  struct Shown {
    std::string name, date;
  };
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"BURACO", "01/05/2024 - 14:07"}, {"TRUCO", "01/05/2024 - 09:30"}, {"MAU-MAU", "01/05/2024 - 09:30"},
      {"JOGO NOVO", "31/12/2023 - 23:59"}, {"POKER", ""}, {"SUECA", ""}};
  auto items = Items();
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(items[i]->Name(), expected[i].first);
    EXPECT_TRUE(app.driver.LabelShows(expected[i].first));
    auto date = items[i]->CreatedDate();
    // A row without a date compares as the empty string. The pattern drops the seconds, so
    // 14:07:09 reads 14:07.
    EXPECT_EQ(date ? date->Format(MatchListItem::kDatePattern) : "", expected[i].second);
  }
  // A known game shows the picture from its game data; the unknown "Jogo Novo" in row 3 keeps the
  // general one.
  EXPECT_EQ(items[0]->Icon(), platform::Picture::FromAsset(LoadGameData("Buraco")->Icon()));
  EXPECT_NE(items[0]->Icon(), items[1]->Icon());
  EXPECT_EQ(items[3]->Icon(), platform::Picture::FromAsset("icons/outros.svg"));  // the item's own picture
  auto sent = ReceivedAt("/gambling.json?limit=50");
  EXPECT_EQ(sent[0].headers.find("UserToken")->second, "tok");
  EXPECT_EQ(sent[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_FALSE(app.driver.LabelShows("Atenção"));
}

// `count` games, id 1 the newest, one minute apart; with `paging` the service honours "limit"
// and "before" as the service does, otherwise it sends every game whatever it is asked.
std::string GamesReply(int count, int first, int limit) {
  std::string body = R"({"gamblings":[)";
  // Stops at whichever comes first, the page size or the last game: with count 120, first 101 and
  // limit 50 the page holds the 20 games 101 to 120.
  for (int id = first; id < first + limit && id <= count; ++id) {
    // Counts back from 02:00, so a higher id is older: id 1 gives 119 minutes, 01:59, and id 120
    // gives 0 minutes, 00:00.
    const int minutes = 2 * 60 - id;
    char created[32];
    std::snprintf(created, sizeof created, "2024-05-01 %02d:%02d:00", minutes / 60, minutes % 60);
    if (id > first) body += ",";
    body += R"({"id":")" + std::to_string(id) + R"(","game_name":")" + (id % 2 ? "Truco" : "Buraco") +
            R"(","created":")" + created + R"("})";
  }
  return body + "]}";
}

void ServeGames(test_support::LocalHttpServer& server, int count, bool paging) {
  server.Server().Get("/gambling.json", [count, paging](const httplib::Request& req, httplib::Response& res) {
    int first = 1, limit = count;
    if (paging && req.has_param("limit")) limit = std::stoi(req.get_param_value("limit"));
    // "before" names the last id the client already has. Ids are consecutive here, so before=50
    // starts the page at 51.
    if (paging && req.has_param("before")) first = std::stoi(req.get_param_value("before")) + 1;
    res.set_content(GamesReply(count, first, limit), "application/json");
  });
}

class OnlineLongHistoryTest : public OnlineProfileTest {
 protected:
  GamblingOnlineController& Controller() {
    return *app.engine().FindByName("History")->GetComponentsInChildren<GamblingOnlineController>().front();
  }
  platform::ScrollView& List() { return *app.engine().FindByName("History")->GetComponent<platform::ScrollView>(); }
  // Scrolls to the end until no more games come; the most rows that ever existed at once.
  size_t ScrollToTheEnd() {
    // Runs a fixed 40 steps rather than detecting the end, so a list needing more pages than that
    // would stop short.
    size_t mostRows = 0;
    for (int step = 0; step < 40; ++step) {
      // MaxOffset is read anew in each step, because the end moves further down when a page has
      // been added.
      List().SetOffset(List().MaxOffset());
      app.driver.Wait(0.1);
      // The wait above comes first so that scrolling can start a request; asked at once, the
      // client might not be busy yet and the step would end before the page came.
      RunUntil([&] { return !platform::HttpClient::Shared().Busy(); });
      app.backend.Frames(2);
      mostRows = std::max(mostRows, Items().size());
    }
    return mostRows;
  }
  // Matches by prefix and keeps the query, so tests can compare the exact sequence of pages asked
  // for.
  std::vector<std::string> ListRequests() {
    std::vector<std::string> targets;
    for (const auto& r : server.Received())
      if (r.target.rfind("/gambling.json", 0) == 0) targets.push_back(r.target);
    return targets;
  }
};

// 120 games take three requests: two full pages of 50, then 20. The short third page ends the
// paging, so no request with before=120 follows.
TEST_F(OnlineLongHistoryTest, PagesComeAsTheListScrollsAndOnlyTheRowsInViewExist) {
  ServeGames(server, 120, true);
  OpenAndWait();
  EXPECT_EQ(Controller().ItemCount(), 50u);
  const size_t mostRows = ScrollToTheEnd();
  EXPECT_EQ(Controller().ItemCount(), 120u);
  EXPECT_EQ(ListRequests(), (std::vector<std::string>{"/gambling.json?limit=50", "/gambling.json?limit=50&before=50",
                                                      "/gambling.json?limit=50&before=100"}));
  // The item count grows to 120 while the row objects stay few, which shows that rows exist for
  // the visible part only.
  EXPECT_LE(mostRows, 12u);
  EXPECT_TRUE(app.driver.LabelShows("01/05/2024 - 00:00"));  // game 120, the oldest
  // Back at the top the rows must show the first games again, with name and icon fitting the id:
  // odd ids are Truco, even ones Buraco.
  List().SetOffset(0);
  app.backend.Frames(2);
  EXPECT_TRUE(app.driver.LabelShows("01/05/2024 - 01:59"));  // game 1, the newest
  EXPECT_EQ(Items().front()->Name(), "TRUCO");
  EXPECT_EQ(Items().front()->Icon(), platform::Picture::FromAsset(LoadGameData("Truco")->Icon()));
  EXPECT_EQ(Items()[1]->Icon(), platform::Picture::FromAsset(LoadGameData("Buraco")->Icon()));
}

// Against a service that ignores the paging: a reply longer than a page ends the paging, and a
// full page that comes back the same is not listed twice.
TEST_F(OnlineLongHistoryTest, AServiceThatIgnoresThePagesListsEveryGameOnceFromOneLongReply) {
  ServeGames(server, 130, false);
  OpenAndWait();
  ScrollToTheEnd();
  EXPECT_EQ(Controller().ItemCount(), 130u);
  EXPECT_EQ(ListRequests(), std::vector<std::string>{"/gambling.json?limit=50"});
}

// Exactly 50 games look like a full page, so a second request follows. Its reply repeats the same
// ids, which must neither raise the count above 50 nor cause a third request.
TEST_F(OnlineLongHistoryTest, AServiceThatIgnoresThePagesListsEveryGameOnceFromAFullPageSentTwice) {
  ServeGames(server, 50, false);
  OpenAndWait();
  ScrollToTheEnd();
  EXPECT_EQ(Controller().ItemCount(), 50u);
  EXPECT_EQ(ListRequests(), (std::vector<std::string>{"/gambling.json?limit=50", "/gambling.json?limit=50&before=50"}));
}

// The body is the same empty list in each case, so the status alone decides: 200 is accepted
// quietly, while 202 and 404 bring the warning.
TEST_F(OnlineProfileTest, ARefusedListWarnsAndLeadsToMain) {
  struct Case {
    int status;
    bool warned;
  };
  for (Case c : {Case{200, false}, Case{202, true}, Case{404, true}}) {
    SCOPED_TRACE(c.status);
    // Each case gets its own server and app, since a handler added later for the same path would
    // not replace the first one.
    test_support::LocalHttpServer service;
    service.Server().Get("/gambling.json", [c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(R"({"gamblings":[]})", "application/json");
    });
    AppConfig::Override("VessoraRequestUrl", service.Url(""));
    test_support::TestApp fresh;
    RegisterOnlineScreens(fresh.engine().Screens());
    fresh.Register("Main", [](platform::Object&) {});
    StartAppCore(fresh.engine());
    fresh.engine().LoadScreenNow("Profile");
    // Where no warning is expected the wait has to run out, so it is kept to half a second instead
    // of five.
    bool shown = fresh.driver.WaitFor("Você ainda não tem nenhuma partida iniciada.", c.warned ? 5 : 0.5).ok;
    EXPECT_EQ(shown, c.warned);
    if (!c.warned) continue;
    EXPECT_TRUE(fresh.driver.LabelShows("Atenção"));
    fresh.driver.Wait(0.2);
    ASSERT_TRUE(fresh.driver.Tap("OK").ok);
    fresh.driver.Wait(0.2);
    EXPECT_EQ(fresh.engine().CurrentScreenName(), "Main");
  }
}

TEST_F(OnlineProfileTest, AServiceThatCannotBeReachedIsToldAndLeadsToMain) {
  std::string closedAddress;
  {
    // The server lives only inside this block. Its address is kept after it has gone, which gives
    // a well-formed address where nobody answers.
    test_support::LocalHttpServer gone;
    closedAddress = gone.Url("");
  }
  AppConfig::Override("VessoraRequestUrl", closedAddress);
  test_support::TestApp fresh;
  RegisterOnlineScreens(fresh.engine().Screens());
  fresh.Register("Main", [](platform::Object&) {});
  StartAppCore(fresh.engine());
  fresh.engine().LoadScreenNow("Profile");
  ASSERT_TRUE(fresh.driver.WaitFor(kServiceUnreachableText, 5).ok);
  // A failed connection must not be told as an empty history; the two cases have different texts.
  EXPECT_FALSE(fresh.driver.LabelShows("Você ainda não tem nenhuma partida iniciada."));
  fresh.driver.Wait(0.2);
  ASSERT_TRUE(fresh.driver.Tap("OK").ok);
  fresh.driver.Wait(0.2);
  EXPECT_EQ(fresh.engine().CurrentScreenName(), "Main");
}

// The second id holds a slash and a question mark, so it also checks that an id is escaped when it
// becomes part of a path.
TEST_F(OnlineProfileTest, AGameOpensItsMatchesAndASecondOpeningShowsOnlyTheSecondGame) {
  Serve("/gambling.json", 200, R"({"gamblings":[
    {"id":"7","game_name":"Truco","created":"2024-05-02 10:00:00"},
    {"id":"a/b?c","game_name":"Buraco","created":"2024-05-01 10:00:00"}]})");
  Serve("/gambling/7.json", 200, R"({"gambling":{"game_name":"Truco","matches":[
    {"scores":[{"player_name":"Ana e Bia","points":"12"},{"player_name":"Caio e Duda","points":"7"}]},
    {"scores":[{"player_name":"Ana e Bia","points":30},{"player_name":"Caio e Duda","points":"12"}]},
    "não é partida"]}})");
  // The server matches the decoded path; what was sent is checked below.
  Serve(R"(/gambling/a/b\?c\.json)", 200, R"({"gambling":{"game_name":"Buraco","matches":[
    {"scores":[{"player_name":"Zé","points":"1500"},{}]}]}})");
  OpenAndWait();
  Tap("TRUCO");
  ASSERT_TRUE(RunUntil([&] { return Popup().GetObject().ActiveSelf(); }));
  EXPECT_EQ(Popup().Title(), "Partidas de Truco");
  // Matches are numbered by position. Points sent as the number 30 instead of a string show as
  // empty, and an entry that is no object still takes its place as "Partida 3", without scores.
  EXPECT_EQ(PopupMatches(), (std::vector<std::vector<std::string>>{
                                {"Partida 1", "Ana e Bia=12", "Caio e Duda=7"},
                                {"Partida 2", "Ana e Bia=", "Caio e Duda=12"},
                                {"Partida 3"}}));
  Tap("FECHAR");
  app.backend.Frames(2);
  EXPECT_FALSE(Popup().GetObject().ActiveSelf());
  Tap("BURACO");
  ASSERT_TRUE(RunUntil([&] { return Popup().GetObject().ActiveSelf(); }));
  EXPECT_EQ(Popup().Title(), "Partidas de Buraco");
  app.backend.Frames(2);
  // One row is left of the three from the first game. The empty score object is kept as a score
  // with neither name nor points, hence "=".
  EXPECT_EQ(PopupMatches(), (std::vector<std::vector<std::string>>{{"Partida 1", "Zé=1500", "="}}));
  EXPECT_EQ(ReceivedAt("/gambling/a%2Fb%3Fc.json").size(), 1u);
}

// Covers two risks of names typed by users: text cut off for lack of room, and tags taken as
// markup instead of being shown.
TEST_F(OnlineProfileTest, LongNamesAndNamesWithTagsShowWholeAndAsSent) {
  const std::string longPair = "<b>Ana</b> Albuquerque Cavalcanti Wanderley Bittencourt Vasconcelos Magalhães Figue e "
                               "Bia Albuquerque Cavalcanti Wanderley Bittencourt Vasconcelos Magalhães Figueiredo Mo";
  Serve("/gambling.json", 200, R"({"gamblings":[{"id":"1","game_name":"Truco","created":"2024-05-02 10:00:00"}]})");
  Serve("/gambling/1.json", 200, R"({"gambling":{"game_name":"Truco","matches":[{"scores":[{"player_name":")" +
                                     longPair + R"(","points":"12"},{"player_name":"<color=red>Zé","points":"7"}]}]}})");
  OpenAndWait();
  Tap("TRUCO");
  ASSERT_TRUE(RunUntil([&] { return Popup().GetObject().ActiveSelf(); }));
  app.backend.Frames(2);
  EXPECT_EQ(PopupMatches(), (std::vector<std::vector<std::string>>{{"Partida 1", longPair + "=12", "<color=red>Zé=7"}}));
  platform::Fonts fonts;
  for (auto* score : Popup().GetObject().GetComponentsInChildren<ScoreListItem>()) {
    auto* label = score->GetObject().FindChild("Player")->GetComponent<platform::Label>();
    const auto& r = label->GetObject().WorldRect();
    // Lays the text out in the label's own rectangle with real font measures, since the label's
    // stored text alone would not tell whether it fits.
    auto layout = platform::LayOutText(*label, {r.w, r.h}, 1, fonts.Measure());
    EXPECT_FALSE(layout.truncated) << label->Text();
    std::string shown;
    for (const auto& run : layout.runs) shown += run.text;
    // Both names begin with a tag. If it were read as markup, the joined runs would start with "A"
    // or "Z" instead of "<".
    EXPECT_EQ(shown.find("<"), 0u) << label->Text();
  }
}

TEST_F(OnlineProfileTest, AGameReplyOfTheWrongShapeShowsNothing) {
  Serve("/gambling.json", 200, R"({"gamblings":[{"id":"1","game_name":"Truco","created":"2024-05-02 10:00:00"}]})");
  Serve("/gambling/1.json", 200, R"({"gambling":{"game_name":"Truco","matches":{"1":{}}}})");
  OpenAndWait();
  // The capture starts before the tap. The logged reply is the sign to wait for, because a popup
  // that never opens gives none.
  platform::LogCapture log;
  Tap("TRUCO");
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Fetch Gambling Response: "); }));
  app.backend.Frames(2);
  EXPECT_FALSE(Popup().GetObject().ActiveSelf());
  // The title still holds its unfilled pattern, so the bad reply, with an object in place of the
  // match list, changed nothing in the popup.
  EXPECT_EQ(Popup().Title(), "Partidas de {0}");
}
