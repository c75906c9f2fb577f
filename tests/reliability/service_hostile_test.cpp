// Hostile requests against the real service: SQL-injection texts in every field, path tricks
// in the game address, oversized headers and bodies, and clients that send a byte per second.
// Each gets a clear 4xx (or the API's field errors), stores nothing, and the service keeps
// answering everyone else.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "reliability/service_runner.h"
#include "reliability/sqlite_reader.h"
#include "support/test_app.h"

namespace {

using reliability::ServiceRunner;
using nlohmann::json;

const std::string kRecord =
    R"({"game":"truco","type":"bestof","num_matches":3,"type_players":"doubles","num_players":4,)"
    R"("players":["Ana e Bia","Caio e Duda"],"matches":[)"
    R"({"time":"00:07:45","scores":[{"player":0,"points":12},{"player":1,"points":7}]}]})";
// The tests post the JSON game record under this form type as well, not only real form fields.
const char* kForm = "application/x-www-form-urlencoded";
// The tests below pick entries by position (0, 1, 2 and 4), so add new texts at the end.
const std::vector<std::string> kInjections = {"' OR '1'='1", "'; DROP TABLE users; --", "\" OR 1=1 --",
                                              "1; SELECT * FROM tokens", "%' UNION SELECT password_hash FROM users --"};

class ReliabilityServiceHostile : public testing::Test {
 protected:
  // Creates two accounts, then one game owned by Bia. Ana is the caller in the tests, which makes
  // that game one she must not be able to read. at() throws when the reply lacks the key, so a
  // failed setup does not go unnoticed.
  ReliabilityServiceHostile() {
    httplib::Client client = service.Client();
    for (auto [email, token] : {std::pair{"ana@example.com", &ana}, {"bia@example.com", &bia}}) {
      auto reply = client.Post("/create-user.json", httplib::Params{{"name", "Jogadora"}, {"email", email}, {"password", "segredo1"}});
      *token = json::parse(reply->body).at("user_token");
    }
    auto saved = client.Post("/gambling.json", {{"UserToken", bia}}, kRecord, kForm);
    biasGame = json::parse(saved->body).at("id");
  }
  // The service must stop before its folder goes; the error code keeps a failed removal from
  // throwing here.
  ~ReliabilityServiceHostile() override {
    service.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The service still answers an ordinary request correctly.
  void ExpectStillAnswering() {
    auto reply = service.Client().Get("/profile.json", {{"UserToken", ana}});
    ASSERT_TRUE(reply) << "the service stopped answering";
    EXPECT_EQ(reply->status, 200);
  }
  // Opens the database anew for each count, so the number reflects what is stored at that moment.
  int64_t Rows(const std::string& table) { return reliability::SqliteReader(service.Database()).CountRows(table); }

  std::filesystem::path folder = test_support::FreshTempDir("tk-hostile");
  ServiceRunner service{folder};
  std::string ana, bia, biasGame;
};

TEST_F(ReliabilityServiceHostile, InjectionTextsInEveryFieldAreOnlyText) {
  httplib::Client client = service.Client();
  // The baseline is taken after the fixture's setup, so it already includes the two users and
  // Bia's game.
  const int64_t users = Rows("users"), games = Rows("gamblings");
  for (const std::string& text : kInjections) {
    SCOPED_TRACE(text);
    auto signIn = client.Post("/authenticate.json", httplib::Params{{"email", text}, {"password", text}});
    // A refusal may come as field errors in the body, so the check is that no token was handed
    // out, whatever the status.
    EXPECT_EQ(json::parse(signIn->body).count("user_token"), 0u);
    auto asEmail = client.Post("/create-user.json", httplib::Params{{"name", text}, {"email", text}, {"password", text}, {"gender", text}, {"birthday", text}});
    EXPECT_EQ(json::parse(asEmail->body).count("user_token"), 0u);
    for (const char* path : {"/profile.json", "/gambling.json"}) {
      auto reply = client.Get(path, {{"UserToken", text}});
      // A text that changed the token lookup into an always-true condition would be answered as
      // some user instead of 401.
      EXPECT_EQ(reply->status, 401) << path;
    }
    // Ana's token is valid here, so the 400 concerns the body and not the sign-in.
    auto upload = client.Post("/gambling.json", {{"UserToken", ana}}, json{{"game", text}, {"type", text}}.dump(), kForm);
    EXPECT_EQ(upload->status, 400);
  }
  EXPECT_EQ(Rows("users"), users);
  EXPECT_EQ(Rows("gamblings"), games);

  // Where any text is allowed, the text is stored and read back exactly as sent.
  auto update = client.Post("/update-user.json", {{"UserToken", ana}}, httplib::Params{{"name", kInjections[1]}, {"gender", kInjections[0]}, {"birthday", "0000-00-00"}});
  ASSERT_EQ(update->status, 200) << update->body;
  json profile = json::parse(client.Get("/profile.json", {{"UserToken", ana}})->body);
  EXPECT_EQ(profile["user"]["name"], kInjections[1]);
  EXPECT_EQ(profile["user"]["gender"], kInjections[0]);
  json record = json::parse(kRecord);
  // Replaces the two player names. The second score has player 1, so its name must come back as
  // entry 4 of the texts.
  record["players"] = {kInjections[2], kInjections[4]};
  auto saved = client.Post("/gambling.json", {{"UserToken", ana}}, record.dump(), kForm);
  ASSERT_EQ(saved->status, 201);
  json game = json::parse(client.Get("/gambling/" + json::parse(saved->body)["id"].get<std::string>() + ".json", {{"UserToken", ana}})->body);
  EXPECT_EQ(game["gambling"]["matches"][0]["scores"][1]["player_name"], kInjections[4]);
  // The stored name contains a DROP TABLE for this very table, so an unchanged count also shows
  // that the table is still there.
  EXPECT_EQ(Rows("users"), users);
  ExpectStillAnswering();
}

TEST_F(ReliabilityServiceHostile, GameAddressTricksFindNothing) {
  httplib::Client client = service.Client();
  // The addresses mix plain and percent-encoded dots, slashes, backslashes and a zero byte with
  // odd numbers, one of them too large for 64 bits. Several start with the id of a game that
  // exists, so a parser that stopped at the first odd character would reach a real row.
  const std::string paths[] = {
      "/gambling/" + biasGame + ".json",  // another user's game
      "/gambling/../gambling.json",      "/gambling/..%2fgambling.json", "/gambling/%2e%2e.json",
      "/gambling/%2e%2e%2f%2e%2e%2fetc%2fpasswd.json", "/gambling/..%5c..%5cusers.json",
      "/gambling/" + biasGame + "%00.json", "/gambling/-1.json", "/gambling/0x1.json",
      "/gambling/99999999999999999999999999.json", "/gambling/" + std::string(6000, '9') + ".json",
      "/gambling/1%20OR%201%3D1.json", "/gambling/" + biasGame + "%27%20OR%20%271%27%3D%271.json",
  };
  for (const std::string& path : paths) {
    auto reply = client.Get(path, {{"UserToken", ana}});
    ASSERT_TRUE(reply) << path;
    // Any 4xx will do, since these addresses may be refused at different stages; a 5xx would mean
    // that one of them broke the service's handling.
    EXPECT_GE(reply->status, 400) << path;
    EXPECT_LT(reply->status, 500) << path;
    // In this test only Bia's game was stored with this player name, so finding it in a reply
    // means that her record was sent to Ana.
    EXPECT_EQ(reply->body.find("Ana e Bia"), std::string::npos) << path << " leaked another user's game";
  }
  ExpectStillAnswering();
}

TEST_F(ReliabilityServiceHostile, OversizedHeadersAndBodiesAreRefusedAndNothingIsStored) {
  httplib::Client client = service.Client();
  const int64_t games = Rows("gamblings");
  // 101 headers with the token, each of them tiny, so it is their number that is tested and not
  // their size.
  httplib::Headers manyHeaders{{"UserToken", ana}};
  for (int i = 0; i < 100; ++i) manyHeaders.emplace("X-Filler-" + std::to_string(i), "x");
  struct Case {
    const char* what;
    httplib::Headers headers;
    std::string body;
    int status;
  };
  // Each case carries a valid token and a valid record, so one that got through would add a row.
  // The three 7000-byte headers are each far smaller than the single 20000-byte one but make 21000
  // together. The last body is 2 MiB of spaces before the record, which JSON allows, so only its
  // size is wrong.
  const Case cases[] = {
      {"one huge header", {{"UserToken", ana}, {"X-Big", std::string(20000, 'a')}}, kRecord, 400},
      {"too many headers", manyHeaders, kRecord, 431},
      {"headers too large together", {{"UserToken", ana}, {"X-A", std::string(7000, 'a')}, {"X-B", std::string(7000, 'b')}, {"X-C", std::string(7000, 'c')}}, kRecord, 431},
      {"body over 1 MiB", {{"UserToken", ana}}, std::string(2 * 1024 * 1024, ' ') + kRecord, 413},
  };
  for (const Case& c : cases) {
    auto reply = client.Post("/gambling.json", c.headers, c.body, kForm);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_GE(reply->status, 400) << c.what;
    EXPECT_LT(reply->status, 500) << c.what;
  }
  auto hugeForm = client.Post("/authenticate.json", "email=" + std::string(100000, 'a') + "&password=x", kForm);
  ASSERT_TRUE(hugeForm);
  EXPECT_GE(hugeForm->status, 400);
  // Here the request line itself is too long: 20000 characters of query, answered with 414.
  auto longAddress = client.Get("/gambling.json?" + std::string(20000, 'q'), {{"UserToken", ana}});
  ASSERT_TRUE(longAddress);
  EXPECT_EQ(longAddress->status, 414);
  // One count after all the requests covers the whole set.
  EXPECT_EQ(Rows("gamblings"), games);
  ExpectStillAnswering();
}

// Opens a connection and sends the start of a request, then one more byte every second.
class SlowClient {
 public:
  explicit SlowClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // No blank line follows, so the request's head stays unfinished, and the service has to go on
    // waiting for it or give up.
    Send("POST /gambling.json HTTP/1.1\r\nHost: x\r\n");
  }
  ~SlowClient() { ::close(fd_); }
  bool Connected() const { return connected_; }
  void SendOneByte() { Send("X"); }

 private:
  // The result is ignored because the service may already have dropped this client; MSG_NOSIGNAL
  // keeps that from ending the test process with SIGPIPE.
  void Send(std::string_view bytes) { (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  int fd_;
  bool connected_ = false;
};

TEST_F(ReliabilityServiceHostile, ClientsSendingAByteASecondDoNotStopTheOthers) {
  // Far more slow connections than the service has request threads: none may take one for good.
  const int slowCount = 256;
  // Held by pointer because the destructor closes the socket: a vector of plain objects would copy
  // them as it grows and close descriptors still in use.
  std::vector<std::unique_ptr<SlowClient>> slow;
  for (int i = 0; i < slowCount; ++i) slow.push_back(std::make_unique<SlowClient>(service.Port()));
  httplib::Client client = service.Client();
  // Bounds the wait for the final reply, so a service with no thread free fails the test instead
  // of hanging it.
  client.set_read_timeout(15);
  // Eight rounds a second apart: each client adds 8 bytes, 2048 over all 256, and no request is
  // ever completed.
  for (int second = 0; second < 8; ++second) {
    for (auto& s : slow) s->SendOneByte();
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  // The slow clients are destroyed only when the test ends, so none has closed its side when this
  // request is sent.
  auto reply = client.Get("/profile.json", {{"UserToken", ana}});
  ASSERT_TRUE(reply) << "the service stopped answering while " << slowCount << " slow clients were connected";
  EXPECT_EQ(reply->status, 200);
}

}  // namespace
