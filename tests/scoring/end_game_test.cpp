/*
 * Checks what follows the end of a game: what the trophy screen announces, what its buttons do,
 * and how the finished record reaches the history and the service. The first fixture hands the
 * core a ready-made record and opens "Trophy" directly, so the announcement cases need no play.
 * ScoringUploadTest plays a short game through the screens instead, with the request address
 * pointed at a local server. Its tests drive the exchange themselves, by polling the HTTP client
 * and running frames in bounded loops. The last two tests take disk room or the database away from
 * the history and check that the game is still kept or sent.
 */
#include <filesystem>

#include "core/app_config.h"
#include "history/kept_game.h"
#include "history/unkept_games.h"
#include "history/upload_outbox.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "platform/time/clock.h"
#include "scoring/end_game.h"
#include "scoring/unkept_game_notice.h"
#include "scoring_fixture.h"
#include "support/config_override.h"
#include "support/local_http_server.h"

namespace scoring_test {
namespace {

// The position in the list becomes the group number, so {80, 40} gives group 0 80 points and group
// 1 40. The time is the same for each match, as these tests don't compare it.
std::shared_ptr<Match> MatchOf(const std::vector<int>& points) {
  auto match = std::make_shared<Match>();
  match->SetTime("00:05:00");
  for (size_t group = 0; group < points.size(); ++group)
    match->Scores().push_back(std::make_shared<Score>(Score{static_cast<int>(group), points[group]}));
  return match;
}

class ScoringEndGameTest : public ScoringTest {
 protected:
  // Opens "Trophy" on a finished record.
  void Finish(std::shared_ptr<Gambling> game, const std::vector<std::vector<int>>& matches) {
    // The matches go in first: the move on the next line leaves this pointer empty.
    for (const auto& points : matches) game->Matches().push_back(MatchOf(points));
    core().SetCurrentGambling(std::move(game));
    engine().LoadScreenNow("Trophy");
    app.backend.Frame();
  }
  // Found beside "Trophy" through the shared parent. A tie switches this object off, and the tests
  // need to reach it then too.
  platform::Object& Winner() { return *engine().FindByName("Trophy")->Parent()->FindChild("Winner"); }
  std::string WinnerText() { return Winner().GetComponent<platform::Label>()->Text(); }
  std::string VictoriesText() { return engine().FindByName("Victories")->GetComponent<platform::Label>()->Text(); }
};

// One finished game and the two texts expected for it. Each inner list of matches holds one
// match's points by group; under Doubles a group is two consecutive names.
struct AnnouncementCase {
  const char* name;
  Game game;
  Type type;
  TypePlayers grouping;
  std::vector<std::string> names;
  std::vector<std::vector<int>> matches;
  const char* winner;  // null: a tie
  const char* victories;
};

class ScoringAnnouncementTest : public ScoringEndGameTest, public ::testing::WithParamInterface<AnnouncementCase> {};

// The game is created for exactly as many matches as the case lists, so the record counts as
// played to its end.
TEST_P(ScoringAnnouncementTest, NamesTheGroupWithMostWinsOrATie) {
  const AnnouncementCase& c = GetParam();
  Finish(NewGame(c.game, c.type, static_cast<int>(c.matches.size()), c.grouping, c.names), c.matches);
  // On a tie only the inactive state of the winner object is checked, not its text; the victories
  // label is what carries "Empate!".
  EXPECT_EQ(Winner().ActiveSelf(), c.winner != nullptr);
  if (c.winner) EXPECT_EQ(WinnerText(), c.winner);
  EXPECT_EQ(VictoriesText(), c.victories);
}

// In the first case group 0 wins 80 to 40 and 70 to 50 and loses 30 to 90, hence "2 vitórias".
// TieInWins has one win each for Ana and Bia, although their totals differ (15 and 16), so wins
// decide and not points. Cacheta counts the lowest points: Ana wins with 5 against 40 and 1
// against 30. Equal points in every match leave nobody ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoringAnnouncementTest,
    ::testing::Values(
        AnnouncementCase{"DoublesTwoToOne", Game::Sueca, Type::BestOf, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"},
                         {{80, 40}, {30, 90}, {70, 50}}, "Ana e Bia\nganharam!", "2 vitórias"},
        AnnouncementCase{"SingleOneWin", Game::Truco, Type::Running, TypePlayers::Single, {"Ana", "Bia"},
                         {{12, 4}}, "Ana\nganhou!", "1 vitória"},
        AnnouncementCase{"TieInWins", Game::Truco, Type::Running, TypePlayers::Single, {"Ana", "Bia", "Caio"},
                         {{12, 4, 0}, {3, 12, 0}}, nullptr, "Empate!"},
        AnnouncementCase{"LowestWins", Game::Cacheta, Type::Running, TypePlayers::Single, {"Ana", "Bia"},
                         {{5, 40}, {60, 2}, {1, 30}}, "Ana\nganhou!", "2 vitórias"},
        AnnouncementCase{"EveryMatchTied", Game::Truco, Type::Running, TypePlayers::Single, {"Ana", "Bia"},
                         {{5, 5}, {7, 7}, {1, 1}}, nullptr, "Empate!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoringEndGameTest, ReplayAfterDoublesOfFourReopensTheTwoColumnScreenWithAnEmptyMatchList) {
  Finish(NewGame(Game::Sueca, Type::BestOf, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}), {{80, 40}, {90, 10}});
  // Capturing starts after the first game is set up, so the "Iniciou" entry found below can only
  // come from the replay.
  platform::LogCapture log;
  ASSERT_TRUE(driver().Tap("Replay").ok);
  app.backend.Frame();
  EXPECT_EQ(engine().CurrentScreenName(), "PlayG2");
  // The two finished matches are gone; the one counted here is the open match of the new game. The
  // players and their pairing are carried over.
  EXPECT_EQ(gambling().Matches().size(), 1u);
  EXPECT_EQ(gambling().Players().at(1), (std::vector<std::string>{"Caio", "Duda"}));
  EXPECT_EQ(Title(), "Sueca");
  EXPECT_TRUE(log.Contains("action \"Iniciou\", label \"Sueca\""));
}

TEST_F(ScoringEndGameTest, NewGameReportsAndOpensMain) {
  Finish(NewGame(Game::Truco, Type::Running, 1, TypePlayers::Single, {"Ana", "Bia"}), {{12, 4}});
  platform::LogCapture log;
  ASSERT_TRUE(driver().Tap("NewGame").ok);
  app.backend.Frame();
  EXPECT_EQ(engine().CurrentScreenName(), "Main");
  EXPECT_TRUE(log.Contains("category \"Fim de Jogo\", action \"Começar nova Partida\""));
}

// FacebookAppId is left as configured here; the next test overrides it and can tap "Share".
// Sharing the picture doesn't depend on it.
TEST_F(ScoringEndGameTest, TheSocialShareIsOfferedOnlyWithARealAppId) {
  Finish(NewGame(Game::Truco, Type::Running, 1, TypePlayers::Single, {"Ana", "Bia"}), {{12, 4}});
  EXPECT_FALSE(driver().FindControl("Share"));
  EXPECT_TRUE(driver().FindControl("SharePicture"));
}

TEST_F(ScoringEndGameTest, ShareSendsTheLabelsAsTheyStandAlsoTheHiddenNamesOfATie) {
  // Set before Finish, so the id is already in place when the trophy screen loads.
  test_support::ConfigOverride appId("FacebookAppId", test_support::kRealSocialAppId);
  Finish(NewGame(Game::Truco, Type::Running, 1, TypePlayers::Single, {"Ana", "Bia"}), {{6, 6}});
  ASSERT_TRUE(driver().Tap("Share").ok);
  auto& urls = app.backend.GetDevice().openedUrls;
  ASSERT_EQ(urls.size(), 1u);
  // The expected pairs go through the same form encoding as the request, so spaces and accents
  // compare in their escaped form.
  EXPECT_NE(urls[0].find(platform::FormEncode({{"title", EndGame::kShareTitle}})), std::string::npos);
  EXPECT_NE(urls[0].find(platform::FormEncode({{"description", "Fim de jogo Empate!"}})), std::string::npos);
}

TEST_F(ScoringEndGameTest, FinishButtonReadsTerminarJogoOnlyForBuracoAndTranca) {
  for (Game game : {Game::Buraco, Game::Tranca, Game::Bridge}) {
    Play(NewGame(game, Type::Running, 1, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
    // Read from the object tree as soon as the screen opens, with no match ended, so the caption
    // must be right from the start.
    const std::string caption = engine().FindByName("FinishGame")->FindChild("Caption")->GetComponent<platform::Label>()->Text();
    EXPECT_EQ(caption, game == Game::Bridge ? "FINALIZAR JOGO" : "TERMINAR JOGO");
  }
}

// Adds a local service and the upload outbox to the trophy fixture. A test is signed in only if it
// sets "UserToken" itself, before the game ends.
class ScoringUploadTest : public ScoringEndGameTest {
 protected:
  void SetUp() override {
    // The handler reads serviceId when a request arrives, so a test can change the reply between
    // games. With "7" it answers {"message":"ok","id":"7"}; with an empty id it answers
    // {"ok":true}, which gives the app nothing to address a correction to.
    server.Server().Post("/base/gambling.json", [this](const httplib::Request&, httplib::Response& res) {
      res.status = 201;
      res.set_content(serviceId.empty() ? "{\"ok\":true}" : "{\"message\":\"ok\",\"id\":\"" + serviceId + "\"}",
                      "application/json");
    });
    // Only a numeric id matches this route.
    server.Server().Put(R"(/base/gambling/(\d+)\.json)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"message\":\"ok\"}", "application/json");
    });
    // The old address is saved before it is replaced, for TearDown to put back. The override comes
    // before the base SetUp so that whatever starts there already sees the local server, and the
    // outbox starts last because it needs the engine.
    savedBase_ = AppConfig::Get("VessoraRequestUrl");
    AppConfig::Override("VessoraRequestUrl", server.Url("/base"));
    ScoringEndGameTest::SetUp();
    StartUploadOutbox(engine());
  }
  void TearDown() override { AppConfig::Override("VessoraRequestUrl", savedBase_); }

  // Plays a one-match game of Truco to its end.
  void FinishOneMatchGame() {
    Play(NewGame(Game::Truco, Type::Running, 1, TypePlayers::Single, {"Ana", "João"}));
    EnterPoints({12, 7});
    EndMatch();
    ASSERT_TRUE(driver().Tap("FinishGame").ok);
    // Waits just past the victory dialog's fade, after which the callers expect the trophy screen.
    Run(VictoryModal::kFade + 0.05);
  }

  // Filters a copy of the requests received so far. The server's own list is not cleared, so a
  // later call returns the earlier PUTs again.
  std::vector<test_support::ReceivedRequest> Puts() {
    auto received = server.Received();
    std::erase_if(received, [](const auto& r) { return r.method != "PUT"; });
    return received;
  }
  // Selects by exact target, which leaves out corrections (their target carries an id) and
  // unrelated requests such as the profile fetch.
  std::vector<test_support::ReceivedRequest> Uploads() {
    auto received = server.Received();
    std::erase_if(received, [](const auto& r) { return r.target != "/base/gambling.json"; });
    return received;
  }

  test_support::LocalHttpServer server;
  std::string serviceId;  // in the upload's reply; none from a service before ids were kept

 private:
  std::string savedBase_;
};

TEST_F(ScoringUploadTest, FinishingWhileSignedInUploadsTheRecordAndOpensTrophyAtOnce) {
  platform::Settings::SetString("UserToken", "t0k-123");
  platform::LogCapture log;
  FinishOneMatchGame();
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
  // The match time depends on how many frames ran, so the expected body takes it from the record
  // instead of a fixed text.
  const std::string time = gambling().Matches().back()->Time().value();
  // At most 200 rounds: a reply that never comes ends in failed expectations below, not in a hang.
  for (int i = 0; i < 200 && !log.Contains("Gambling Response: "); ++i) {
    platform::HttpClient::Shared().Poll(10);
    app.backend.Frame();
  }
  // The task bar also fetches the signed-in user's profile.
  auto received = Uploads();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].target, "/base/gambling.json");
  // The whole text is compared, so key order and spacing count too. The ã must go out as its two
  // UTF-8 bytes, not as a JSON escape.
  EXPECT_EQ(received[0].body,
            "{\"game\":\"truco\",\"type\":\"running\",\"num_matches\":1,\"type_players\":\"single\",\"num_players\":2,"
            "\"players\":[\"Ana\",\"Jo\xC3\xA3o\"],\"matches\":[{\"time\":\"" + time +
            "\",\"scores\":[{\"player\":0,\"points\":12},{\"player\":1,\"points\":7}]}]}");
  EXPECT_EQ(received[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(received[0].headers.find("UserToken")->second, "t0k-123");
  EXPECT_TRUE(log.Contains("Gambling Response: {\"ok\":true}"));
  EXPECT_FALSE(std::filesystem::exists(platform::DataFolder::Path() / "GameState.dat"));
  // The key sent is the history entry's own clientId, which ties the request to that one game.
  EXPECT_EQ(received[0].headers.find("Idempotency-Key")->second, HistoryStore::Shared()->All().at(0).clientId);
  EXPECT_EQ(HistoryStore::Shared()->CountIn(UploadState::Sent), 1);
}

TEST_F(ScoringUploadTest, ACorrectionOfAnUploadedGameIsSentWhenItsServiceIdIsKnown) {
  struct Case {
    std::string serviceId;
    const char* notice;
    const char* put;  // the correction's target, none when it cannot be sent
  };
  for (const Case& c : {Case{"7", EndGame::kCorrectionWillBeSent, "/base/gambling/7.json"},
                        Case{"", EndGame::kUploadedCopyKeepsOldPoints, nullptr}}) {
    SCOPED_TRACE(c.notice);
    serviceId = c.serviceId;
    // The server keeps its requests across both cases, so the count taken here marks where this
    // case's own PUTs begin.
    const size_t putsBefore = Puts().size();
    platform::Settings::SetString("UserToken", "t0k-123");
    FinishOneMatchGame();
    // The upload has to be answered before the edit, because the reply is what brings the service
    // id.
    for (int i = 0; i < 200 && HistoryStore::Shared()->CountIn(UploadState::Waiting) > 0; ++i) {
      platform::HttpClient::Shared().Poll(10);
      app.backend.Frame();
    }
    // Turns 12 to 7 into 3 to 12 through the score sheet, which also changes the winner.
    Press("Placar");
    Press("SheetMatch1");
    ASSERT_TRUE(driver().Type("EditPoints0", "3").ok);
    ASSERT_TRUE(driver().Type("EditPoints1", "12").ok);
    Press("Salvar");
    EXPECT_TRUE(driver().LabelShows(c.notice));
    for (int i = 0; i < 200 && HistoryStore::Shared()->CountIn(UploadState::Correcting) > 0; ++i) {
      platform::HttpClient::Shared().Poll(10);
      app.backend.Frame();
    }
    auto received = Puts();
    // Drops what earlier cases sent. In the second case the first one's PUT is removed here,
    // leaving the expected zero.
    received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(putsBefore));
    ASSERT_EQ(received.size(), c.put ? 1u : 0u);
    if (c.put) {
      EXPECT_EQ(received[0].target, c.put);
      // A correction carries the complete record, not just the changed match.
      EXPECT_EQ(received[0].body, gambling().ToString());
      EXPECT_NE(received[0].body.find("{\"player\":1,\"points\":12}"), std::string::npos);
    }
  }
}

TEST_F(ScoringUploadTest, FinishingWhileSignedOutReportsTheEndAndSendsNothing) {
  platform::LogCapture log;
  FinishOneMatchGame();
  EXPECT_TRUE(log.Contains("category \"No Jogo\", action \"Concluiu\", label \"Truco\""));
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
  // There is no event to wait for when nothing should happen, so a fixed 20 rounds give an
  // unwanted upload the chance to show up.
  for (int i = 0; i < 20; ++i) {
    platform::HttpClient::Shared().Poll(5);
    app.backend.Frame();
  }
  EXPECT_TRUE(Uploads().empty());
  // Kept on the phone all the same, to be sent if the user later chooses to.
  auto kept = HistoryStore::Shared()->Page(std::nullopt, 0, 5);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].summary, "Ana venceu");
  // LocalOnly and not Waiting: a waiting game would be due for upload, while this one was finished
  // without signing in.
  EXPECT_EQ(kept[0].upload, UploadState::LocalOnly);
}

}  // namespace
}  // namespace scoring_test

namespace scoring_test {
namespace {

// The history's database cannot grow (the file size limit standing in for a full disk): the
// trophy says so at once. A small file may still be written (the game is held beside the saved
// game, which goes) or not even that (the saved game stays, the game waits in memory); either
// way "Tentar de novo" keeps it once there is room, and nothing was half-written meanwhile.
TEST_F(ScoringUploadTest, AGameTheHistoryCannotKeepIsToldOnTheTrophyAndKeptOnRetry) {
  ASSERT_TRUE(HistoryStore::Shared());
  const auto saved = platform::DataFolder::File("GameState.dat");
  const auto held = platform::DataFolder::File(kUnkeptGamesFile);
  // With 3000 bytes the separate file for the held game fits although the database can't grow;
  // with 16 bytes neither can be written. The bool says whether that file is expected.
  const struct {
    rlim_t bytes;
    bool held;
    const char* says;
  } cases[] = {{3000, true, "guardada à parte"}, {16, false, "só enquanto o app estiver aberto"}};
  int kept = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    Play(NewGame(Game::Truco, Type::Running, 1, TypePlayers::Single, {"Ana", "João"}));
    EnterPoints({12, 7});
    {
      // The limit lasts to the end of this block, so the retry after it has room again. The points
      // are entered before it, outside the shortage.
      FullDisk full(c.bytes);
      EndMatch();
      ASSERT_TRUE(driver().Tap("FinishGame").ok);
      Run(VictoryModal::kFade + 0.3);
      ASSERT_EQ(engine().CurrentScreenName(), "Trophy");
      EXPECT_TRUE(driver().LabelShows(kUnkeptTitle));
      EXPECT_TRUE(driver().LabelShows(c.says));
      EXPECT_EQ(std::filesystem::exists(held), c.held);
      // Exactly one of the two files may exist: the saved game goes only once the held copy is on
      // disk.
      EXPECT_NE(std::filesystem::exists(saved), c.held);
      EXPECT_EQ(HistoryStore::Shared()->Count(std::nullopt), kept);
      if (!c.held) {
        Press("Tentar de novo");  // still no room
        Run(0.3);
        EXPECT_TRUE(driver().LabelShows(kUnkeptTitle));
      }
    }
    Press("Tentar de novo");
    Run(0.3);
    EXPECT_TRUE(driver().LabelShows("Partida guardada"));
    // The counter rises to 1 in the first case and 2 in the second, so each game is kept exactly
    // once despite the repeated attempts.
    EXPECT_EQ(HistoryStore::Shared()->Count(std::nullopt), ++kept);
    EXPECT_FALSE(std::filesystem::exists(held));
    EXPECT_FALSE(std::filesystem::exists(saved));
    Press("Confirm");
  }
}

TEST_F(ScoringUploadTest, AGameTheHistoryCannotKeepIsStillSent) {
  // The history is closed first so that its files aren't removed from under an open database. The
  // suffixes are those of SQLite's write-ahead log and shared-memory files.
  HistoryStore::CloseShared();
  const auto file = platform::DataFolder::File(HistoryStore::kFileName);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  std::filesystem::create_directory(file);  // no database can be made there
  platform::Settings::SetString("UserToken", "t0k-123");
  platform::LogCapture log;
  FinishOneMatchGame();
  EXPECT_EQ(engine().CurrentScreenName(), "Trophy");
  for (int i = 0; i < 200 && !log.Contains("Gambling Response: "); ++i) {
    platform::HttpClient::Shared().Poll(10);
    app.backend.Frame();
  }
  auto received = Uploads();
  ASSERT_EQ(received.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(received[0].body.rfind("{\"game\":\"truco\"", 0), 0u);
  // No history entry exists to compare the key with, so only its presence and length are checked.
  EXPECT_EQ(received[0].headers.find("Idempotency-Key")->second.size(), 36u);
}

}  // namespace
}  // namespace scoring_test
