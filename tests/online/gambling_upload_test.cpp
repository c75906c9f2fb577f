/*
 * Checks how a finished game waiting in the history reaches the service. Each test registers a
 * handler, queues a game through the history store and runs the app until the outbox has moved it
 * to Sent or Refused. The request must carry the stored record, the user token and the game's
 * client id.
 */
#include "history/upload_outbox.h"

#include "core/web_service.h"
#include "history/history_store.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/time/clock.h"

using namespace Vessora::Tallykeep::V2;
using online_test::OnlineTest;

namespace {

// Names with accents make the later body comparison cover UTF-8 text, which has to arrive byte for
// byte.
const std::string kRecord =
    R"({"game":"truco","type":"bestof","num_matches":1,"type_players":"single","num_players":2,)"
    R"("players":["João","Conceição"],"matches":[{"time":"00:01:00","scores":[{"player":0,"points":12},{"player":1,"points":3}]}]})";

class OnlineUploadTest : public OnlineTest {
 protected:
  OnlineUploadTest() {
    // The token is stored before the outbox starts, and its ú checks that a byte outside ASCII
    // passes through the header unchanged.
    platform::Settings::SetString(kUserTokenKey, "tok-ú");
    Open("Authenticate");
  }
  // A finished game waiting in the history, and the outbox running.
  StoredGame Queue() {
    FinishedGame game;
    game.game = "truco";
    game.record = kRecord;
    game.upload = UploadState::Waiting;
    HistoryStore& store = *HistoryStore::Shared();
    // Reads the game back after adding it, since its id and client id are not set here and the
    // tests need both. Either value() throws if the store fails, which ends the test at once.
    StoredGame stored = store.Find(store.Add(game).value()).value();
    StartUploadOutbox(app.engine());
    UploadOutbox::SendSoon();
    return stored;
  }
  UploadState StateOf(const StoredGame& game) { return HistoryStore::Shared()->Find(game.id)->upload; }
};

}  // namespace

TEST_F(OnlineUploadTest, IsSentAsJsonTextWithTheTokenAndItsClientIdAndLogged) {
  server.Server().Post("/gambling.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_content(R"({"message":"Jogo salvo.","id":"12"})", "application/json");
  });
  platform::LogCapture log;
  StoredGame game = Queue();
  ASSERT_TRUE(RunUntil([&] { return StateOf(game) == UploadState::Sent; }));
  EXPECT_TRUE(log.Contains(R"(Gambling Response: {"message":"Jogo salvo.","id":"12"})"));
  auto sent = ReceivedAt("/gambling.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, kRecord);
  // The body is bare JSON, yet it travels under the form content type.
  EXPECT_EQ(sent[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent[0].headers.find("UserToken")->second, "tok-ú");
  // The key equals the game's stored client id, so the service can recognise the same game if it
  // arrives twice.
  EXPECT_EQ(sent[0].headers.find("Idempotency-Key")->second, game.clientId);
}

TEST_F(OnlineUploadTest, ARefusalIsAnErrorLineAndTheGameIsKeptButNotSentAgain) {
  server.Server().Post("/gambling.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content(R"({"message":"Jogo inválido"})", "application/json");
  });
  platform::LogCapture log;
  StoredGame game = Queue();
  ASSERT_TRUE(RunUntil([&] { return StateOf(game) == UploadState::Refused; }));
  EXPECT_TRUE(log.Contains("Jogo inválido"));
  // Moves the clock past the longest delay between attempts, so a retry still planned would be due
  // during the frames that follow. The count of one request then shows that a refusal is final.
  platform::Clock::Advance(UploadOutbox::kLongestDelaySeconds + 1);
  app.backend.Frames(10);
  EXPECT_EQ(ReceivedAt("/gambling.json").size(), 1u);
  EXPECT_FALSE(log.Contains("Gambling Response: "));
}
