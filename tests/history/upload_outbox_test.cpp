// The outbox against the real service behind a proxy that fails, answers too late and loses
// the service for a while: every game arrives, and none twice.
#include "history/upload_outbox.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "core/app_config.h"
#include "core/account_session.h"
#include "core/app_core.h"
#include "core/web_service.h"
#include "history/kept_game.h"
#include "history_fixtures.h"
#include "platform/data/files.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "platform/time/clock.h"
#include "service_api.h"
#include "service_process.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

using namespace history_test;
using tk::service::testing::ServiceApi;
using tk::service::testing::ServiceProcess;
using tk::service::testing::TempDir;

namespace {

// What sets them apart is whether the service gets the upload: with ServerError and ServiceDown it
// never does, with AnswerTooLate it has stored the game though the app sees a failure.
enum class Fault { None, ServerError, AnswerTooLate, ServiceDown };

// Forwards uploads to the service, spoiling each one as the script says (then none).
class FaultyProxy {
 public:
  // Keeps a reference to the port, so the port must outlive the proxy. The handlers count a
  // request before forwarding it, so the spoilt ones are in Posts() and Puts() too.
  explicit FaultyProxy(std::atomic<int>& servicePort) : servicePort_(servicePort) {
    server_.Server().Post("/gambling.json", [this](const httplib::Request& req, httplib::Response& res) {
      ++posts_;
      Forward(req, res);
    });
    server_.Server().Put(R"(/gambling/(\d+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
      ++puts_;
      Forward(req, res);
    });
  }
  // Replaces whatever is left of an earlier script. The lock is needed because the server's
  // handlers take faults from the queue while the test runs.
  void Script(std::deque<Fault> faults) {
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
  }
  std::string Url() const { return server_.Url(""); }
  int Posts() const { return posts_; }
  int Puts() const { return puts_; }

 private:
  Fault NextFault() {
    std::lock_guard lock(mutex_);
    if (faults_.empty()) return Fault::None;
    Fault fault = faults_.front();
    faults_.pop_front();
    return fault;
  }
  std::atomic<int>& servicePort_;
  // Sends the request on to the service as the script says.
  void Forward(const httplib::Request& req, httplib::Response& res) {
    Fault fault = NextFault();
    if (fault == Fault::ServerError) {
      res.status = 500;
      return;
    }
    // Port 1 plays the service that is down: nobody is expected to listen there, so the connection
    // fails and the app is answered with 502.
    httplib::Client service("127.0.0.1", fault == Fault::ServiceDown ? 1 : servicePort_.load());
    httplib::Headers headers;
    // The token says whose game it is, and the key marks a repeated upload as the same one.
    // Without the key passed on, a retry after a late answer would look like a new game.
    for (const char* name : {"UserToken", "Idempotency-Key"})
      if (req.has_header(name)) headers.emplace(name, req.get_header_value(name));
    auto reply = req.method == "PUT" ? service.Put(req.path, headers, req.body, "application/x-www-form-urlencoded")
                                     : service.Post(req.path, headers, req.body, "application/x-www-form-urlencoded");
    if (!reply) {
      res.status = 502;
      return;
    }
    // The service has stored the game; its answer would reach the app only after it gave up
    // (curl judges a stall over a few seconds, whatever the limit).
    if (fault == Fault::AnswerTooLate) std::this_thread::sleep_for(std::chrono::seconds(7));
    res.status = reply->status;
    res.set_content(reply->body, "application/json");
  }

  std::atomic<int> posts_{0};
  std::atomic<int> puts_{0};
  std::mutex mutex_;
  std::deque<Fault> faults_;
  // Declared last and so destroyed first, before the counters, the mutex and the queue that its
  // handlers use.
  test_support::LocalHttpServer server_;
};

class OutboxAgainstTheService : public ::testing::Test {
 protected:
  OutboxAgainstTheService() {
    servicePort = service.Port();
    // The account is made on the service, but the app is not signed in with it; each test does
    // that at the moment that suits its story.
    token = ServiceApi(service.Client()).SignUp({});
    AppConfig::Override("VessoraRequestUrl", proxy.Url());
    AppConfig::Override("AnalyticsCollectUrl", "");
    // A stall of one second is enough to give up, well below the 7 seconds of AnswerTooLate. The
    // client is shared by the whole process, so the destructor puts its limits back.
    platform::HttpClient::Shared().SetLimits({.stall = std::chrono::seconds(1)});
    StartAppCore(app.engine());
  }
  ~OutboxAgainstTheService() override { platform::HttpClient::Shared().SetLimits({}); }

  // Runs frames, the clock leaping past every back-off, until `done` (a guard of real time).
  bool RunUntil(const std::function<bool()>& done) {
    // Real time, because the app's own clock is moved forward in the loop and would pass any limit
    // at once. On running out the answer is false, which the tests assert on.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::HttpClient::Shared().Poll(5);
      // The longest delay there is passes in each turn, so an upload waiting for its next try is
      // due again by the following frame.
      platform::Clock::Advance(UploadOutbox::kLongestDelaySeconds);
      app.backend.Frame();
    }
    return true;
  }
  // For showing that nothing more is sent: there is no condition to wait for, so a fixed number of
  // frames goes by, each leaping past the back-off.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      platform::HttpClient::Shared().Poll(1);
      platform::Clock::Advance(UploadOutbox::kLongestDelaySeconds);
      app.backend.Frame();
    }
  }
  std::vector<std::string> GamesOnTheService() { return GamesOf(token); }
  std::vector<std::string> GamesOf(const std::string& owner) {
    auto reply = ServiceApi(service.Client()).ListGames(owner);
    std::vector<std::string> names;
    if (reply.status == 200)
      for (const auto& game : reply.json["gamblings"])
        names.push_back(ServiceApi(service.Client()).FetchGame(owner, game["id"].get<std::string>()).text);
    return names;
  }

  // The order matters: the service needs its folder, and the proxy the port. Destruction runs the
  // other way, so the app goes first and the folder last.
  TempDir serviceData;
  ServiceProcess service{serviceData.Path()};
  std::atomic<int> servicePort{0};
  FaultyProxy proxy{servicePort};
  std::string token;
  test_support::TestApp app;
};

// The points of the second group in the first match of a game as the service shows it.
std::string SecondGroupsPoints(const nlohmann::json& shown) {
  // The service gives points as text, hence the comparison with "15" and not with a number.
  return shown["gambling"]["matches"][0]["scores"][1]["points"].get<std::string>();
}

}  // namespace

TEST_F(OutboxAgainstTheService, EveryGameArrivesOnceThroughFailuresTimeOutsAndAnOutage) {
  platform::Settings::SetString(kUserTokenKey, token);
  proxy.Script({Fault::ServerError, Fault::AnswerTooLate, Fault::ServiceDown, Fault::ServiceDown, Fault::None,
                Fault::ServerError});
  HistoryStore& store = *HistoryStore::Shared();
  const int kGames = 5;
  // Name and points differ from game to game, so the texts read back from the service can be told
  // apart.
  for (int k = 0; k < kGames; ++k)
    ASSERT_TRUE(store.Add(Finished(GameOf(Game::Truco, {{"Jogador " + std::to_string(k)}, {"Zé"}}, {{12, k}}), 100 + k, true)));
  StartUploadOutbox(app.engine());

  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == kGames; }));
  // Five of the six scripted entries spoil a request, and each of the 5 games needs a good one: at
  // least 10. The late one was stored the first time, so its retry must not add a sixth game.
  EXPECT_GE(proxy.Posts(), kGames + 5);
  auto games = GamesOnTheService();
  EXPECT_EQ(games.size(), static_cast<size_t>(kGames));
  EXPECT_EQ(std::set<std::string>(games.begin(), games.end()).size(), games.size());
  EXPECT_EQ(store.CountIn(UploadState::Waiting), 0);
}

TEST_F(OutboxAgainstTheService, GamesKeptWhileSignedOutGoOnlyWhenAsked) {
  HistoryStore& store = *HistoryStore::Shared();
  ASSERT_TRUE(store.Add(Finished(GameOf(Game::Buraco, {{"Ana"}, {"Bia"}}, {{100, 50}}), 100, false)));
  StartUploadOutbox(app.engine());
  platform::Settings::SetString(kUserTokenKey, token);
  // Signing in later does not release a game that was kept while signed out, however many frames
  // go by.
  RunFrames(100);
  EXPECT_EQ(proxy.Posts(), 0);

  // Moves the local games to the queue and returns how many there were. The account is empty
  // because the test set a token and no e-mail.
  EXPECT_EQ(store.QueueLocalGames(""), 1);
  UploadOutbox::SendSoon();
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 1; }));
  EXPECT_EQ(GamesOnTheService().size(), 1u);
}

// Ana plays one game signed in and one signed out; then Bia signs in on the same phone without
// Ana signing out: only the game played signed out may go under Bia's token, and only when
// asked; Ana's waits for Ana.
TEST_F(OutboxAgainstTheService, AQueuedGameGoesOnlyUnderTheAccountThatPlayedIt) {
  const std::string bia = ServiceApi(service.Client()).SignUp({.name = "Bia Lima", .email = "bia@example.com"});
  ASSERT_TRUE(KeepFinishedGame(GameOf(Game::Buraco, {{"Sem"}, {"Conta"}}, {{100, 50}}), 0, false, false));
  // The blank and the capitals are deliberate: at the end Ana signs in with the plain form of this
  // address, and her game must still be known as hers.
  ASSERT_TRUE(AccountSession::SignIn(token, {.email = " Ana@Example.com"}));
  ASSERT_TRUE(KeepFinishedGame(GameOf(Game::Truco, {{"Da"}, {"Ana"}}, {{12, 3}}), 0, false, true));
  ASSERT_TRUE(AccountSession::SignIn(bia, {.email = "bia@example.com"}));
  HistoryStore& store = *HistoryStore::Shared();
  StartUploadOutbox(app.engine());
  RunFrames(100);
  EXPECT_EQ(proxy.Posts(), 0);
  EXPECT_EQ(store.CountWaitingFor(AccountSession::Account()), 0);

  // One and not two: Ana's game is already queued under her account and is not taken over by
  // Bia's.
  EXPECT_EQ(store.QueueLocalGames(AccountSession::Account()), 1);
  UploadOutbox::SendSoon();
  // Waiting for the client to be idle as well gives a second, wrong upload the chance to show
  // before the games are counted.
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 1 && !platform::HttpClient::Shared().Busy(); }));
  RunFrames(50);
  ASSERT_EQ(GamesOf(bia).size(), 1u);
  EXPECT_NE(GamesOf(bia)[0].find("Conta"), std::string::npos);
  EXPECT_TRUE(GamesOf(token).empty());

  ASSERT_TRUE(AccountSession::SignIn(token, {.email = "ana@example.com"}));
  UploadOutbox::SendSoon();
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 2; }));
  ASSERT_EQ(GamesOf(token).size(), 1u);
  EXPECT_NE(GamesOf(token)[0].find("Ana"), std::string::npos);
  EXPECT_EQ(GamesOf(bia).size(), 1u);
  // One upload for each game; neither was first tried under the other account.
  EXPECT_EQ(proxy.Posts(), 2);
}

// A token the service no longer knows: the game stays Ana's and goes at her next sign-in.
TEST_F(OutboxAgainstTheService, AGameRefusedForAnEndedTokenWaitsForItsAccount) {
  ASSERT_TRUE(AccountSession::SignIn("ended-token", {.email = "ana@example.com"}));
  ASSERT_TRUE(KeepFinishedGame(GameOf(Game::Truco, {{"Da"}, {"Ana"}}, {{12, 3}}), 0, false, true));
  HistoryStore& store = *HistoryStore::Shared();
  StartUploadOutbox(app.engine());
  ASSERT_TRUE(RunUntil([&] { return proxy.Posts() >= 2; }));  // the first refusal was handled
  // The refusal leaves the game queued for Ana, not turned back into a local one that would go
  // only when asked.
  EXPECT_EQ(store.CountWaitingFor("ana@example.com"), 1);
  EXPECT_EQ(store.CountIn(UploadState::LocalOnly), 0);

  ASSERT_TRUE(AccountSession::SignIn(token, {.email = "ana@example.com"}));
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 1; }));
  EXPECT_EQ(GamesOnTheService().size(), 1u);
}

TEST_F(OutboxAgainstTheService, AGameTheHistoryCannotKeepArrivesOnceThroughFailures) {
  platform::Settings::SetString(kUserTokenKey, token);
  // Closed first, so that the next opening meets the directory put in the file's place and fails.
  HistoryStore::CloseShared();
  std::filesystem::create_directory(platform::DataFolder::File(HistoryStore::kFileName));  // no database there
  proxy.Script({Fault::ServerError, Fault::ServiceDown, Fault::ServerError});
  StartUploadOutbox(app.engine());
  UploadOutbox::SendUnkept(GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}}).ToString(), NewClientId());
  // Three spoilt tries and one good one. The frames after it show that the game is not sent again
  // once it has arrived, although no store row records that.
  ASSERT_TRUE(RunUntil([&] { return proxy.Posts() == 4 && !platform::HttpClient::Shared().Busy(); }));
  RunFrames(20);
  EXPECT_EQ(proxy.Posts(), 4);
  EXPECT_EQ(GamesOnTheService().size(), 1u);
}

TEST_F(OutboxAgainstTheService, ACorrectionOfASentGameReachesTheServiceThroughFailures) {
  platform::Settings::SetString(kUserTokenKey, token);
  Gambling game = GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});
  ASSERT_TRUE(KeepFinishedGame(game, 0, false, true));
  HistoryStore& store = *HistoryStore::Shared();
  StartUploadOutbox(app.engine());
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 1; }));
  // The correction is a PUT to the address made from this id, so the upload must have brought it
  // back.
  const std::string serviceId = store.All().at(0).serviceId;
  ASSERT_FALSE(serviceId.empty());

  // Set only after the first upload has arrived, so all three faults fall on the correction.
  proxy.Script({Fault::ServerError, Fault::ServiceDown, Fault::AnswerTooLate});
  game.Matches()[0]->Scores()[1]->points = 15;  // corrected: Ana won after all
  EXPECT_EQ(KeptGameCorrected(game, 0, false, true), CorrectionUpload::Queued);
  UploadOutbox::SendSoon();
  // Correcting has already taken the game out of Sent, so this cannot be true before the
  // correction is through.
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 1 && !platform::HttpClient::Shared().Busy(); }));
  // Three spoilt tries and one good one. The late one had already written the points, and its
  // repeat writes the same 15 again. Posts stay at 1, as a correction never goes out as a new
  // game.
  EXPECT_EQ(proxy.Puts(), 4);
  EXPECT_EQ(proxy.Posts(), 1);
  EXPECT_EQ(SecondGroupsPoints(ServiceApi(service.Client()).FetchGame(token, serviceId).json), "15");
  EXPECT_EQ(GamesOnTheService().size(), 1u);
}

TEST_F(OutboxAgainstTheService, ACorrectionBeforeTheUploadGoesInIt) {
  Gambling game = GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});
  ASSERT_TRUE(KeepFinishedGame(game, 0, false, true));
  HistoryStore& store = *HistoryStore::Shared();
  game.Matches()[0]->Scores()[1]->points = 15;
  // The game is still waiting for its first upload, so the correction changes the text that will
  // be sent and needs no sending of its own.
  EXPECT_EQ(KeptGameCorrected(game, 0, false, true), CorrectionUpload::InUpload);
  // The token is set and the outbox started only now, so the uncorrected game had no chance to
  // leave first.
  platform::Settings::SetString(kUserTokenKey, token);
  StartUploadOutbox(app.engine());
  ASSERT_TRUE(RunUntil([&] { return store.CountIn(UploadState::Sent) == 1; }));
  EXPECT_EQ(proxy.Puts(), 0);
  const auto listed = ServiceApi(service.Client()).ListGames(token).json["gamblings"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(SecondGroupsPoints(ServiceApi(service.Client()).FetchGame(token, listed[0]["id"].get<std::string>()).json), "15");
}
