/*
 * Drives the game endpoints of a running service over HTTP: records are uploaded, then read back
 * as a list, as a page or one by one. The fixture signs up a user before each test body, so
 * `token_` is ready and that user's list starts empty. Tests that need an odd record change one
 * field of the sample and send the result. The list and page tests that look at headers and raw
 * bodies use httplib directly. Refusals are judged by status and message, and by the list still
 * answering 404 afterwards.
 */
#include <regex>

#include "http_support.h"
#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using nlohmann::json;

// Gives a fresh copy on each call, so a test can change fields freely and send the result with
// `dump()`.
json SampleJson() { return json::parse(SampleRecord()); }

// A running game of `matches` matches between `groups` single players.
json RunningGame(int matches, int groups) {
  // `num_matches` has to agree with the matches built below, because a running game short of its
  // count is refused. With "single" each group is one player, so `num_players` equals `groups`.
  json record = {{"game", "buraco"},         {"type", "running"},     {"num_matches", matches},
                 {"type_players", "single"}, {"num_players", groups}, {"players", json::array()},
                 {"matches", json::array()}};
  // The position in `players` is the index the scores refer to, so index 7 reads back as "Jogador
  // 7".
  for (int g = 0; g < groups; ++g) record["players"].push_back("Jogador " + std::to_string(g));
  for (int m = 0; m < matches; ++m) {
    json scores = json::array();
    // Points encode their place: match 98, group 7 gives 98 * 10 + 7 = 987. With at most ten
    // groups no two scores are equal, so a swapped or lost one shows.
    for (int g = 0; g < groups; ++g) scores.push_back({{"player", g}, {"points", m * 10 + g}});
    record["matches"].push_back({{"time", "00:01:00"}, {"scores", scores}});
  }
  return record;
}

// Gives each test its own signed-up user on top of the service and client that ServiceTest
// provides.
class GameTest : public ServiceTest {
 protected:
  // Base class members are constructed first, so `api_` can already be used in this initializer.
  std::string token_ = api_.SignUp({});
};

TEST_F(GameTest, AnUploadedGameIsListedAndReadBackWithItsMatches) {
  // The clock is read on both sides of the upload, so the service's own `created` stamp can be
  // bounded without knowing its exact second.
  const std::string before = LocalNow();
  const Reply uploaded = api_.Upload(token_, SampleRecord());
  const std::string after = LocalNow();
  ExpectMessage(uploaded, 201);
  ASSERT_TRUE(uploaded.json["id"].is_string());
  // The conversion throws on a JSON value that is not a string, hence the ASSERT before it.
  const std::string id = uploaded.json["id"];

  const Reply list = api_.ListGames(token_);
  ExpectJson(list, 200);
  ASSERT_EQ(list.json["gamblings"].size(), 1u);
  const json& entry = list.json["gamblings"][0];
  EXPECT_EQ(entry["id"], id);
  EXPECT_EQ(entry["game_name"], "Truco");
  const std::string created = entry["created"];
  EXPECT_TRUE(std::regex_match(created, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << created;
  // The stamp has fixed width and runs from year down to second, so comparing text compares time.
  // Equality is allowed because an upload often falls within one second.
  EXPECT_LE(before, created);
  EXPECT_LE(created, after);

  const Reply game = api_.FetchGame(token_, id);
  ExpectJson(game, 200);
  const json& gambling = game.json["gambling"];
  EXPECT_EQ(gambling["game_name"], "Truco");
  // Scores were sent with a group index and numeric points; they come back with the group's name
  // and the points as text. Comparing parsed JSON ignores key order but not the order of matches
  // or scores.
  EXPECT_EQ(gambling["matches"], json::parse(R"([
              {"time":"00:07:45","scores":[{"player_name":"Ana e Bia","points":"12"},
                                           {"player_name":"Caio e Duda","points":"7"}]},
              {"time":"00:03:02","scores":[{"player_name":"Ana e Bia","points":"9"},
                                           {"player_name":"Caio e Duda","points":"12"}]}])"));
}

// The list is kept between requests: an upload must show in the next one, for its user only.
TEST_F(GameTest, AListAskedForAgainShowsTheGamesUploadedSince) {
  const std::string other = api_.SignUp({.email = "outra@example.com"});
  const std::string first = api_.Save(token_, SampleRecord());
  const std::string others = api_.Save(other, SampleRecord("poker"));
  // These reads make the service build and keep both lists. Without them the later reads would be
  // the first ones and could not reveal a stale list.
  ASSERT_EQ(api_.ListGames(token_).json["gamblings"].size(), 1u);
  ASSERT_EQ(api_.ListGames(other).json["gamblings"].size(), 1u);

  const std::string second = api_.Save(token_, SampleRecord("sueca"));
  const json list = api_.ListGames(token_).json["gamblings"];
  ASSERT_EQ(list.size(), 2u);
  // Both saves may fall in the same second, so `created` alone could not settle this newest-first
  // order.
  EXPECT_EQ(list[0]["id"], second);
  EXPECT_EQ(list[1]["id"], first);
  // The other user's list must be untouched by the second upload, in length and in id.
  const json theirs = api_.ListGames(other).json["gamblings"];
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs[0]["id"], others);
}

// A kept list goes out from its memory file, its head sent with it: the whole list each time,
// and the kept-alive connection still serves the next request.
TEST_F(GameTest, AKeptListIsSentWholeAgainOnOneConnection) {
  // Odd turns save "poker" and even ones "truco", 100 of each, which makes a long body for the
  // repeated sends.
  for (int i = 0; i < 200; ++i) api_.Save(token_, SampleRecord(i % 2 ? "poker" : "truco"));
  // One client object serves all the requests below. With keep-alive on, a reply longer or shorter
  // than its Content-Length would spoil the reply that follows it.
  httplib::Client client = service_.Client();
  client.set_keep_alive(true);
  std::string first;
  for (int ask = 0; ask < 3; ++ask) {
    const auto list = client.Get("/gambling.json", {{"UserToken", token_}});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->status, 200);
    EXPECT_EQ(list->get_header_value("Content-Length"), std::to_string(list->body.size()));
    EXPECT_EQ(list->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(list->get_header_value("X-Content-Type-Options"), "nosniff");
    // The first reply is the reference for the next two; on turn 0 the comparison below is with
    // itself.
    if (ask == 0) first = list->body;
    EXPECT_EQ(list->body, first);
  }
  EXPECT_EQ(json::parse(first)["gamblings"].size(), 200u);
  // A different endpoint on the same connection: bytes left over from the last list would be read
  // as the start of this reply.
  const auto after = client.Get("/profile.json", {{"UserToken", token_}});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

TEST_F(GameTest, TheListGoesGzipCompressedToClientsThatTakeIt) {
  for (int i = 0; i < 20; ++i) api_.Save(token_, SampleRecord());
  const httplib::Headers asking_gzip{{"UserToken", token_}, {"Accept-Encoding", "gzip"}};
  // The uncompressed reply is the yardstick for the size and content of the compressed ones.
  const auto identity = service_.Client().Get("/gambling.json", {{"UserToken", token_}});
  ASSERT_TRUE(identity);
  EXPECT_FALSE(identity->has_header("Content-Encoding"));
  httplib::Client packed = service_.Client();
  // httplib would otherwise unpack the body itself, and the checks on its first bytes and its size
  // would see plain text.
  packed.set_decompress(false);
  for (int ask = 0; ask < 2; ++ask) {  // compressed once, then sent as kept
    const auto gzipped = packed.Get("/gambling.json", asking_gzip);
    ASSERT_TRUE(gzipped);
    EXPECT_EQ(gzipped->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(gzipped->get_header_value("Vary"), "Accept-Encoding");
    // Every gzip member starts with these two bytes, so this looks at the body itself and not just
    // at the header that labels it.
    EXPECT_EQ(gzipped->body.substr(0, 2), "\x1f\x8b");
    // Twenty near-identical entries repeat the same text, so less than a quarter of the size is a
    // modest demand.
    EXPECT_LT(gzipped->body.size(), identity->body.size() / 4);
  }
  // A client that decodes it reads the same list.
  const auto decoded = service_.Client().Get("/gambling.json", asking_gzip);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(decoded->body, identity->body);
}

// Pages and other JSON replies of some size are compressed per request, as the clients ask.
TEST_F(GameTest, APageOfGamesGoesGzipCompressedOnlyToClientsThatTakeGzip) {
  // One game more than the page holds, so the reply is a real cut of the list: 50 of 51.
  for (int i = 0; i < 51; ++i) api_.Save(token_, SampleRecord());
  const std::string page = "/gambling.json?limit=50";
  const auto plain = service_.Client().Get(page, {{"UserToken", token_}});
  ASSERT_TRUE(plain);
  ASSERT_EQ(json::parse(plain->body)["gamblings"].size(), 50u);
  httplib::Client raw = service_.Client();
  raw.set_decompress(false);
  // Each entry pairs an Accept-Encoding value with whether gzip is expected. "x-gzip" counts as
  // gzip, while "gzip;q=0" names it only to rule it out, so a plain search for the word would get
  // that case wrong.
  const std::pair<const char*, bool> asks[] = {
      {"deflate, gzip, br, zstd", true}, {"gzip, deflate, br, zstd", true}, {"x-gzip", true},
      {"gzip;q=0, deflate", false},      {"br, zstd", false},               {"", false},
  };
  for (const auto& [accept, gzipped] : asks) {
    httplib::Headers headers{{"UserToken", token_}};
    // The empty entry stands for a client that sends no such header, which differs from sending an
    // empty value.
    if (*accept) headers.emplace("Accept-Encoding", accept);
    const auto reply = raw.Get(page, headers);
    ASSERT_TRUE(reply) << accept;
    EXPECT_EQ(reply->status, 200);
    // Expected on uncompressed replies too: a cache must know that the same address can answer
    // with another encoding.
    EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(reply->body.size()));
    // `get_header_value` reads one value only, so a second, conflicting length would pass the
    // check above unnoticed.
    EXPECT_EQ(reply->get_header_value_count("Content-Length"), 1u);
    if (!gzipped) {
      EXPECT_FALSE(reply->has_header("Content-Encoding")) << accept;
      EXPECT_EQ(reply->body, plain->body) << accept;
      continue;
    }
    EXPECT_EQ(reply->get_header_value("Content-Encoding"), "gzip") << accept;
    EXPECT_LT(reply->body.size(), plain->body.size() / 3) << accept;
    // A fresh client still has decompression on, so its body can be compared directly with the
    // plain page.
    const auto decoded = service_.Client().Get(page, headers);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->body, plain->body) << accept;
  }
  // A small reply goes as it is.
  const auto small = raw.Get("/gambling.json?limit=1", {{"UserToken", token_}, {"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->status, 200);
  // Confirms that the reply really is under the threshold; otherwise the two header checks below
  // would be testing the wrong case.
  EXPECT_LT(small->body.size(), kGzipFromBytes);
  EXPECT_FALSE(small->has_header("Content-Encoding"));
  EXPECT_FALSE(small->has_header("Vary"));
  EXPECT_EQ(json::parse(small->body)["gamblings"].size(), 1u);
}

TEST_F(GameTest, EverySlugIsListedUnderItsDisplayName) {
  // The order matters at the end: "outros" is saved last, so it must head the list.
  const std::pair<const char*, const char*> games[] = {
      {"bridge", "Bridge"},   {"buraco", "Buraco"},   {"cacheta", "Cacheta"}, {"escopa", "Escopa"},
      {"mau-mau", "Mau-Mau"}, {"pif-paf", "Pif-Paf"}, {"poker", "Poker"},     {"sueca", "Sueca"},
      {"tranca", "Tranca"},   {"truco", "Truco"},     {"outros", "Outros"},
  };
  std::map<std::string, std::string> expected;
  // Keyed by the id that `Save` returns, so the check below does not depend on list order. A
  // repeated id would shrink the map and fail the size comparison.
  for (const auto& [slug, display] : games) expected[api_.Save(token_, SampleRecord(slug))] = display;

  const json list = api_.ListGames(token_).json["gamblings"];
  ASSERT_EQ(list.size(), expected.size());
  // `at` throws for an id that was not saved here, so a foreign entry fails the test rather than
  // adding an empty name.
  for (const json& entry : list) EXPECT_EQ(entry["game_name"], expected.at(entry["id"]));
  EXPECT_EQ(api_.FetchGame(token_, list[0]["id"]).json["gambling"]["game_name"], "Outros") << "newest first";
}

TEST_F(GameTest, PointsNamesAndTimesComeBackAsSent) {
  json record = SampleJson();
  // The trailing space in the second name is deliberate: names must come back untrimmed, with
  // their accents intact.
  record["players"] = {"João e Conceição", "Zé e "};
  // The points are the two ends of the signed 32-bit range. Group 1 is sent before group 0, yet
  // the reply lists group 0 first, so scores come back in group order and not in upload order.
  record["matches"][0]["scores"] = {{{"player", 1}, {"points", -2147483648}}, {{"player", 0}, {"points", 2147483647}}};
  // A match time is optional, and a missing one must stay missing rather than come back empty or
  // null.
  record["matches"][1].erase("time");
  const json matches = api_.FetchGame(token_, api_.Save(token_, record.dump())).json["gambling"]["matches"];
  EXPECT_EQ(matches[0]["scores"], json::parse(R"([{"player_name":"João e Conceição","points":"2147483647"},
                            {"player_name":"Zé e ","points":"-2147483648"}])"));
  EXPECT_FALSE(matches[1].contains("time"));
}

TEST_F(GameTest, ALongGameLabelledAsAFormIsStoredWhole) {
  // 99 matches is the highest count accepted; the refusal cases below include 100.
  const json record = RunningGame(99, 8);
  // Guards the test's own premise: the record must exceed 8 KiB, the size past which ordinary
  // forms are refused.
  ASSERT_GT(record.dump().size(), 8192u);
  const json matches = api_.FetchGame(token_, api_.Save(token_, record.dump())).json["gambling"]["matches"];
  ASSERT_EQ(matches.size(), 99u);
  EXPECT_EQ(matches[98]["scores"][7], json({{"player_name", "Jogador 7"}, {"points", "987"}}));
}

TEST_F(GameTest, TheUploadIsReadAsJsonWhateverItsLabel) {
  for (const char* label : {"application/json", "text/plain", "application/x-www-form-urlencoded; charset=utf-8"}) {
    SCOPED_TRACE(label);
    // The form label is the telling one, since a body read as form fields would not yield a game.
    ExpectMessage(api_.Post("/gambling.json", {{"UserToken", token_}}, SampleRecord(), label), 201);
  }
}

TEST_F(GameTest, AnotherUsersGameIsNotFound) {
  const std::string id = api_.Save(token_, SampleRecord());
  const std::string bia = api_.SignUp({.name = "Bia", .email = "bia@example.com"});
  const Reply theirs = api_.FetchGame(bia, id);
  // An id nobody has, fetched for comparison. Both replies must match to the byte, so a user
  // cannot learn that someone else's game exists.
  const Reply missing = api_.FetchGame(bia, "999999");
  ExpectMessage(theirs, 404);
  EXPECT_EQ(theirs.text, missing.text);
  EXPECT_EQ(theirs.text.find("Ana e Bia"), std::string::npos);
  ExpectMessage(api_.ListGames(bia), 404);
  // The owner can still read it, so the 404 above came from ownership and not from a failed save.
  EXPECT_EQ(api_.FetchGame(token_, id).status, 200);
}

TEST_F(GameTest, AUserWithoutGamesGetsNotFoundWithAMessage) {
  ExpectMessage(api_.ListGames(token_), 404);
  ExpectMessage(api_.FetchGame(token_, "1"), 404);
  // An id that is not a number is answered like an unknown one, not as a bad request.
  ExpectMessage(api_.FetchGame(token_, "abc"), 404);
}

TEST_F(GameTest, AnUploadThatIsNotAFinishedGameIsRefusedAndNothingIsStored) {
  // Applies one change to a fresh sample and returns its text, so no case inherits another's
  // damage.
  const auto with = [](auto change) {
    json record = SampleJson();
    change(record);
    return record.dump();
  };
  std::string nested = "[]";
  // Twenty wraps around the first pair give 21 nested arrays, 22 levels with the object that holds
  // them.
  for (int i = 0; i < 20; ++i) nested = "[" + nested + "]";
  // Several cases sit just past a limit: 100 matches, a 301-character name, 2147483648 points. The
  // sample has two groups, so index 2 is the first one outside, and erasing one score leaves a
  // group without any.
  const std::pair<const char*, std::string> cases[] = {
      {"empty body", ""},
      {"not JSON", "{\"game\":"},
      {"a JSON array", "[]"},
      {"too deeply nested", R"({"extra":)" + nested + "}"},
      {"not UTF-8",
       [] {
         // The byte 0xff never occurs in UTF-8. The name must be present in the sample, since
         // `replace` throws when `find` returns `npos`.
         std::string text = SampleRecord();
         return text.replace(text.find("Ana"), 1, "\xff");
       }()},
      {"a display name for the slug", with([](json& r) { r["game"] = "Truco"; })},
      {"an unknown slug", with([](json& r) { r["game"] = "canastra"; })},
      {"no slug", with([](json& r) { r.erase("game"); })},
      {"an unknown type", with([](json& r) { r["type"] = "tournament"; })},
      {"an unknown grouping", with([](json& r) { r["type_players"] = "quartets"; })},
      {"no matches to play", with([](json& r) { r["num_matches"] = 0; })},
      {"a match count as text", with([](json& r) { r["num_matches"] = "3"; })},
      {"too many matches to play", with([](json& r) { r["num_matches"] = 100; })},
      {"names for three pairs among four players", with([](json& r) { r["players"].push_back("Eva e Fábio"); })},
      {"a name that is not text", with([](json& r) { r["players"][0] = 7; })},
      {"a name too long", with([](json& r) { r["players"][0] = std::string(301, 'a'); })},
      {"a best-of game without matches", with([](json& r) { r["matches"] = json::array(); })},
      {"a running game short of matches", with([](json& r) { r["type"] = "running"; })},
      {"a match without a score of each group", with([](json& r) { r["matches"][0]["scores"].erase(1); })},
      {"a group scoring twice in a match", with([](json& r) { r["matches"][0]["scores"][1]["player"] = 0; })},
      {"a group index outside the groups", with([](json& r) { r["matches"][0]["scores"][1]["player"] = 2; })},
      {"fractional points", with([](json& r) { r["matches"][0]["scores"][0]["points"] = 1.5; })},
      {"points beyond 32 bits", with([](json& r) { r["matches"][0]["scores"][0]["points"] = 2147483648LL; })},
      {"points as text", with([](json& r) { r["matches"][0]["scores"][0]["points"] = "12"; })},
      {"a match time that is not text", with([](json& r) { r["matches"][0]["time"] = 465; })},
  };
  for (const auto& [what, body] : cases) {
    SCOPED_TRACE(what);
    const Reply reply = api_.Upload(token_, body);
    ExpectMessage(reply, 400);
    // `rfind` with position 0 can match only at the start, so this tests for the prefix without
    // searching the rest.
    EXPECT_EQ(reply.json["message"].get<std::string>().rfind("Jogo inválido: ", 0), 0u) << reply.text;
  }
  // The body is a good record here; the multipart label alone gets it refused, with 415 instead of
  // 400.
  ExpectMessage(api_.Post("/gambling.json", {{"UserToken", token_}}, SampleRecord(), "multipart/form-data; boundary=x"),
                415);
  // A user without games gets 404, so this one request shows that none of the refused uploads was
  // stored.
  ExpectMessage(api_.ListGames(token_), 404);
}

TEST_F(GameTest, ABestOfGameMayRunPastItsMatchCountOnTies) {
  json record = SampleJson();
  // The sample's two matches and four copies of the first make six. The stated match count is left
  // as it was.
  for (int i = 0; i < 4; ++i) record["matches"].push_back(record["matches"][0]);
  EXPECT_EQ(api_.Upload(token_, record.dump()).status, 201);
}

}  // namespace
}  // namespace tk::service::testing
