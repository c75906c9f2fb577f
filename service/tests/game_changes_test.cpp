/*
 * Saves, replaces and lists games over HTTP as a signed-in user. SetUp signs up one user for each
 * test and keeps the token in token_, which UploadWithKey and ListedIds send along; where a second
 * user is needed, the test opens another ServiceApi and signs up there. Writes are checked by
 * reading the list or the game back, so the tests cover what was stored as well as what was
 * answered.
 */
#include <thread>

#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using nlohmann::json;

// The bodies sent under this type are JSON text all the same, such as `corrected` below.
constexpr const char* kForm = "application/x-www-form-urlencoded";

class GameChangesTest : public ServiceTest {
 protected:
  void SetUp() override { token_ = api_.SignUp({}); }

  // Returns the reply unchecked, because callers expect a 201 in some tests and a 400 in another.
  Reply UploadWithKey(const std::string& key, const std::string& record = SampleRecord()) {
    return api_.Post("/gambling.json", {{"UserToken", token_}, {"Idempotency-Key", key}}, record, kForm);
  }
  // `query` is appended as it stands, so it brings its own `?`; an empty one asks for the whole
  // history. Use it only for a user who has games, as the plain list answers 404 when there are
  // none.
  std::vector<std::string> ListedIds(const std::string& query) {
    const Reply reply = api_.Get("/gambling.json" + query, {{"UserToken", token_}});
    EXPECT_EQ(reply.status, 200) << reply.text;
    std::vector<std::string> ids;
    for (const auto& game : reply.json["gamblings"]) ids.push_back(game["id"]);
    return ids;
  }

  std::string token_;
};

TEST_F(GameChangesTest, ARepeatedUploadWithTheSameKeyGivesTheFirstAnswerAndStoresNothingNew) {
  const Reply first = UploadWithKey("partida-7f3a");
  ExpectMessage(first, 201);
  const Reply repeat = UploadWithKey("partida-7f3a");
  EXPECT_EQ(repeat.status, 201);
  // The whole body is compared, so the repeat must carry the id of the first game.
  EXPECT_EQ(repeat.json, first.json);
  // The record is the same and only the key's last character differs: the key decides what counts
  // as a repeat, not the content.
  EXPECT_NE(UploadWithKey("partida-7f3b").json["id"], first.json["id"]);
  // Three uploads under two keys leave two games.
  EXPECT_EQ(ListedIds("").size(), 2u);

  // The key is the user's own: another user's game under the same key is a game of its own.
  ServiceApi other(service_.Client());
  const std::string other_token = other.SignUp({.email = "bia@example.com"});
  const Reply others = other.Post("/gambling.json", {{"UserToken", other_token}, {"Idempotency-Key", "partida-7f3a"}},
                                  SampleRecord(), kForm);
  EXPECT_NE(others.json["id"], first.json["id"]);
}

TEST_F(GameChangesTest, RepeatsOfOneUploadSentAtOnceAllGetTheAnswerOfTheOneGameStored) {
  // Repeats run in one batch or in batches of different writers that race for the key.
  constexpr int kRepeats = 8;
  // One slot for each thread, made before they start, so no two threads write to the same Reply.
  std::vector<Reply> replies(kRepeats);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRepeats; ++i) {
    threads.emplace_back([&, i] {
      ServiceApi api(service_.Client());
      replies[i] = api.Post("/gambling.json", {{"UserToken", token_}, {"Idempotency-Key", "partida-9c1d"}},
                            SampleRecord(), kForm);
    });
  }
  for (auto& thread : threads) thread.join();
  for (const Reply& reply : replies) {
    EXPECT_EQ(reply.status, 201) << reply.text;
    // Which upload gets stored is left to chance, so the first reply serves only as a reference;
    // equal bodies mean that all carry one id.
    EXPECT_EQ(reply.json, replies[0].json);
  }
  // The uploads that lost the race must leave no game behind.
  EXPECT_EQ(ListedIds(""), std::vector<std::string>{replies[0].json["id"]});
}

TEST_F(GameChangesTest, AMalformedKeyIsRefusedAndStoresNothing) {
  // One key is too long, the others hold a space, a slash or a letter outside ASCII; letters,
  // digits and hyphens pass in the tests above.
  for (const std::string& key : std::vector<std::string>{std::string(65, 'a'), "chave com espaço", "a/b", "ç"}) {
    SCOPED_TRACE(key);
    ExpectMessage(UploadWithKey(key), 400);
  }
  // The list answers 404 for a user without games, which proves that nothing was stored.
  ExpectMessage(api_.ListGames(token_), 404);
}

TEST_F(GameChangesTest, APutReplacesTheOwnersGameAndKeepsItsIdAndTime) {
  const std::string id = api_.Save(token_, SampleRecord("truco"));
  const Reply before = api_.FetchGame(token_, id);
  // Scores name their player by position, counted from 0. The service resolves this when the game
  // is fetched: player 0 with 61 points comes back as Ana with the text "61".
  const std::string corrected =
      R"({"game":"sueca","type":"running","num_matches":1,"type_players":"single","num_players":2,)"
      R"("players":["Ana","Bia"],"matches":[{"scores":[{"player":0,"points":61},{"player":1,"points":59}]}]})";
  const Reply put = api_.Put("/gambling/" + id + ".json", {{"UserToken", token_}}, corrected, kForm);
  ExpectJson(put, 200);
  EXPECT_EQ(put.json["id"], id);
  EXPECT_TRUE(put.json["message"].is_string());

  const json game = api_.FetchGame(token_, id).json["gambling"];
  EXPECT_EQ(game["game_name"], "Sueca");
  EXPECT_EQ(game["created"], before.json["gambling"]["created"]);
  EXPECT_EQ(game["matches"], json::parse(R"([{"scores":[{"player_name":"Ana","points":"61"},
                                                        {"player_name":"Bia","points":"59"}]}])"));
  // The list must show the new name too, not just the single game.
  EXPECT_EQ(api_.ListGames(token_).json["gamblings"][0]["game_name"], "Sueca");
}

TEST_F(GameChangesTest, APutOnAnotherUsersOrAMissingGameIsNotFoundAndChangesNothing) {
  const std::string id = api_.Save(token_, SampleRecord());
  const std::string before = api_.FetchGame(token_, id).text;
  ServiceApi other(service_.Client());
  const std::string other_token = other.SignUp({.email = "bia@example.com"});
  // Another user's game and an id that does not exist both give 404, so the reply does not tell
  // them apart. An empty token gives 401 even though the id exists.
  const struct {
    std::string token, id;
    int status;
  } cases[] = {{other_token, id, 404}, {token_, "999999", 404}, {"", id, 401}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Reply reply = api_.Put("/gambling/" + c.id + ".json", {{"UserToken", c.token}}, SampleRecord("poker"), kForm);
    ExpectMessage(reply, c.status);
  }
  // Here the owner and the id are right and the record alone is refused.
  ExpectMessage(api_.Put("/gambling/" + id + ".json", {{"UserToken", token_}}, R"({"game":"xadrez"})", kForm), 400);
  // Compared as raw text after all four refused requests, so a change to any field would show.
  EXPECT_EQ(api_.FetchGame(token_, id).text, before);
}

TEST_F(GameChangesTest, TheHistoryComesInPagesNewestFirst) {
  std::vector<std::string> saved;
  // Each id goes in at the front, so saved[0] is the newest game and the indexes follow the order
  // of the list.
  for (int i = 0; i < 5; ++i) saved.insert(saved.begin(), api_.Save(token_, SampleRecord()));
  EXPECT_EQ(ListedIds(""), saved);
  EXPECT_EQ(ListedIds("?limit=2"), std::vector<std::string>(saved.begin(), saved.begin() + 2));
  // The page starts after the game named by `before`, without repeating it: before saved[1] with a
  // limit of 2 gives saved[2] and saved[3].
  EXPECT_EQ(ListedIds("?limit=2&before=" + saved[1]), std::vector<std::string>(saved.begin() + 2, saved.begin() + 4));
  // Only saved[4] is older, so the last page is shorter than its limit and is no error.
  EXPECT_EQ(ListedIds("?limit=2&before=" + saved[3]), std::vector<std::string>(saved.begin() + 4, saved.end()));
  EXPECT_EQ(ListedIds("?before=" + saved[0]), std::vector<std::string>(saved.begin() + 1, saved.end()));
  // An empty page after the first is an empty list; an empty first page stays "no games".
  EXPECT_EQ(api_.Get("/gambling.json?limit=2&before=" + saved[4], {{"UserToken", token_}}).json,
            json({{"gamblings", json::array()}}));
  ServiceApi other(service_.Client());
  ExpectMessage(other.Get("/gambling.json?limit=10", {{"UserToken", other.SignUp({.email = "bia@example.com"})}}), 404);
}

TEST_F(GameChangesTest, BadPageParametersAreRefused) {
  const std::string id = api_.Save(token_, SampleRecord());
  // An empty limit is refused and not taken as absent. The last number has 20 digits and does not
  // fit in 64 bits, so it must be refused and not wrap round to some other id.
  for (const std::string query : {"?limit=0", "?limit=501", "?limit=abc", "?limit=", "?before=x", "?before=-1",
                                  "?limit=1&before=99999999999999999999"}) {
    SCOPED_TRACE(query);
    ExpectMessage(api_.Get("/gambling.json" + query, {{"UserToken", token_}}), 400);
  }
  ServiceApi other(service_.Client());
  const std::string other_token = other.SignUp({.email = "bia@example.com"});
  // This user needs a game of their own: without one the list would answer 404 anyway, and the
  // check below would prove nothing about `before`.
  other.Save(other_token, SampleRecord());
  // Another user's game is no place to start a page from.
  ExpectMessage(other.Get("/gambling.json?limit=5&before=" + id, {{"UserToken", other_token}}), 404);
}

}  // namespace
}  // namespace tk::service::testing
