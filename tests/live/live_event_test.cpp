/*
 * Fixes the JSON text of live events in both directions. LiveEventJson writes an event and
 * ParseLiveEvent reads it, giving three kinds of result: a known body, a LiveUnknown for a type it
 * does not know, or nothing for a malformed text. The tests go from exact texts to unknown types
 * and refusals, with one on how far a running clock may be carried on from its owner's reading.
 * TrucoStart supplies the start event that several of them share.
 */
#include "live/live_event.h"

#include <gtest/gtest.h>

#include "model/record_builders.h"

namespace {

using namespace Vessora::Tallykeep::V2;

// The expected text of the start case and the replacements in the last test depend on these
// values, so a change here must be made there too.
LiveStart TrucoStart() {
  Gambling record = model_test::NewGambling(Game::Truco, Type::BestOf, 3, TypePlayers::Doubles, 4);
  record.SetPlayers({{0, {"Ana", "Bia"}}, {1, {"Caio", "Duda"}}});
  record.decision = {DecisionRule::Target, 30};
  record.Matches().push_back(model_test::MatchOf({12, 9}));  // never sent inside a start
  return {record, 5};
}

// The json text is compared character by character, so the order of the keys is part of the
// format.
struct WrittenCase {
  const char* name;
  LiveEvent event;
  const char* json;
};

TEST(LiveEventTest, EveryTypeIsWrittenAsAgreedAndReadBackTheSame) {
  // A clock without a time of reading leaves at_ms out instead of writing null. Points may be
  // negative, as the -3 shows, and players and matches are numbered from zero.
  const WrittenCase cases[] = {
      {"start", {1, TrucoStart()},
       R"({"seq":1,"type":"start","game":"truco","record":{"game":"truco","type":"bestof","num_matches":3,)"
       R"("type_players":"doubles","num_players":4,"players":["Ana e Bia","Caio e Duda"],"matches":[]},)"
       R"("decision":{"rule":"target","target":30},"initial_value":5})"},
      {"match", {2, LiveMatch{0, *model_test::MatchOf({12, 9}, "00:04:10")}},
       R"({"seq":2,"type":"match","index":0,"match":{"time":"00:04:10","scores":[{"player":0,"points":12},{"player":1,"points":9}]}})"},
      {"matches", {3, LiveMatchCount{0}}, R"({"seq":3,"type":"matches","count":0})"},
      {"points", {4, LivePoints{{-3, 0, 1200}}}, R"({"seq":4,"type":"points","points":[-3,0,1200]})"},
      {"clock", {5, LiveClock{true, 61500, 1798146000123}},
       R"({"seq":5,"type":"clock","running":true,"elapsed_ms":61500,"at_ms":1798146000123})"},
      {"clock of an older owner", {5, LiveClock{false, 61500, std::nullopt}}, R"({"seq":5,"type":"clock","running":false,"elapsed_ms":61500})"},
      {"end game", {6, LiveEnd{LiveEndReason::Game}}, R"({"seq":6,"type":"end","reason":"game"})"},
      {"end owner", {7, LiveEnd{LiveEndReason::Owner}}, R"({"seq":7,"type":"end","reason":"owner"})"},
  };
  for (const WrittenCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LiveEventJson(c.event), c.json);
    std::optional<LiveEvent> read = ParseLiveEvent(c.json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seq, c.event.seq);
    // The index tells which kind of body the variant holds; writing the event again on the next
    // line then compares its contents.
    EXPECT_EQ(read->body.index(), c.event.body.index());
    EXPECT_EQ(LiveEventJson(*read), c.json);
  }
}

TEST(LiveEventTest, AStartKeepsTheDecisionAndTheInitialValue) {
  std::optional<LiveEvent> read = ParseLiveEvent(LiveEventJson({1, TrucoStart()}));
  ASSERT_TRUE(read);
  const auto& start = std::get<LiveStart>(read->body);
  EXPECT_EQ(start.record.decision, (GameDecision{DecisionRule::Target, 30}));
  EXPECT_EQ(start.initial_value, 5);
  EXPECT_TRUE(start.record.Matches().empty());
  // The text joins the names of a side as "Caio e Duda", and reading must split them again.
  EXPECT_EQ(start.record.Players().at(1), (std::vector<std::string>{"Caio", "Duda"}));
}

// A type that is absent or not a string is read as an unknown type with an empty name. The event
// is not refused and keeps its seq.
TEST(LiveEventTest, UnknownTypesAreReadAsUnknown) {
  const char* cases[][2] = {
      {R"({"seq":9,"type":"confetti","colour":"gold"})", "confetti"},
      {R"({"seq":9})", ""},
      {R"({"seq":9,"type":5})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    std::optional<LiveEvent> read = ParseLiveEvent(c[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seq, 9);
    ASSERT_TRUE(std::holds_alternative<LiveUnknown>(read->body));
    EXPECT_EQ(std::get<LiveUnknown>(read->body).type, c[1]);
  }
}

// The result is only the time passed since the reading, without the clock's own elapsed_ms: 5000
// ms read 90 s ago gives 90, not 95. The limit of one day is inclusive: exactly a day gives 86400,
// and one millisecond more gives 0. A reading later than now, a stopped clock and a missing time
// of reading give 0 too.
TEST(LiveEventTest, ARunningClockCountsOnFromTheOwnersReadingWhenThatIsBelievable) {
  constexpr std::int64_t kRead = 1798146000000;
  constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;
  struct Case {
    const char* name;
    LiveClock clock;
    std::int64_t now;
    double seconds;
  };
  const Case cases[] = {
      {"read 90 s ago", {true, 5000, kRead}, kRead + 90'000, 90},
      {"read just now", {true, 5000, kRead}, kRead, 0},
      {"a day old", {true, 5000, kRead}, kRead + kDay, kDay / 1000.0},
      {"older than a day", {true, 5000, kRead}, kRead + kDay + 1, 0},
      {"follower a little behind", {true, 5000, kRead}, kRead - 2'000, 0},
      {"follower far behind", {true, 5000, kRead}, kRead - kDay, 0},
      {"stopped", {false, 5000, kRead}, kRead + 90'000, 0},
      {"an older owner's", {true, 5000, std::nullopt}, kRead, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LiveClockSecondsSinceReading(c.clock, c.now), c.seconds) << c.name;
}

// A known type with a bad body is refused as a whole, unlike an unknown type. The seq must be a
// number of at least 1, counts and times may not be negative, and a wrong JSON type is not
// converted: "1" is no seq and "yes" is no flag.
TEST(LiveEventTest, MalformedEventsAreRefused) {
  const char* cases[] = {
      "", "[]", "not json", R"({"type":"points","points":[1]})", R"({"seq":0,"type":"points","points":[1]})",
      R"({"seq":"1","type":"points","points":[1]})", R"({"seq":1,"type":"points","points":[1,"2"]})",
      R"({"seq":1,"type":"points","points":3})", R"({"seq":1,"type":"matches","count":-1})",
      R"({"seq":1,"type":"match","index":0,"match":{"time":null}})", R"({"seq":1,"type":"clock","running":"yes","elapsed_ms":0})",
      R"({"seq":1,"type":"clock","running":false,"elapsed_ms":-5})", R"({"seq":1,"type":"clock","running":true,"elapsed_ms":0,"at_ms":"now"})",
      R"({"seq":1,"type":"clock","running":true,"elapsed_ms":0,"at_ms":-1})", R"({"seq":1,"type":"end","reason":"bored"})",
      R"({"seq":1,"type":"start","record":{"game":"truco"},"decision":{"rule":"victories","target":0},"initial_value":0})",
  };
  for (const char* text : cases) EXPECT_FALSE(ParseLiveEvent(text)) << text;
}

TEST(LiveEventTest, AStartOfAGameOutsideTheCatalogueOrWithABadRuleIsRefused) {
  std::string text = LiveEventJson({1, TrucoStart()});
  // Each copy carries a single fault, so its refusal can be put down to that one. The first
  // pattern includes "type" because "game":"truco" appears twice in the text, and only the one
  // inside the record is followed by it.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {R"("game":"truco","type")", R"("game":"xadrez","type")"}, {R"("rule":"target")", R"("rule":"luck")"},
           {R"("target":30})", R"("target":0})"}}) {
    std::string changed = text;
    // If the writer's text changes and the pattern is not found, replace throws, so the test
    // cannot pass on an unchanged text.
    changed.replace(changed.find(from), from.size(), to);
    EXPECT_FALSE(ParseLiveEvent(changed)) << changed;
  }
}

}  // namespace
