/*
 * Checks how the difference between two LiveState values becomes the list of events that tells it.
 * Games built by hand are turned into states by Screen, and ChangesSince compares the state
 * already told with the new one. It returns the events and also brings the told state up to date,
 * so the order of calls on one told value matters. A last test takes a state through its JSON and
 * back.
 */
#include "live/live_changes.h"

#include <gtest/gtest.h>

#include "model/record_builders.h"

namespace {

using namespace Vessora::Tallykeep::V2;

// The function shares its name with the type Game, yet Game::Truco still means the type, because a
// name before :: is looked up among types and namespaces only.
Gambling Game(std::vector<std::vector<int>> matches, std::string second = "Bia") {
  Gambling game = model_test::NewGambling(Game::Truco, Type::Running, 5, TypePlayers::Single, 2);
  game.SetPlayers({{0, {"Ana"}}, {1, {second}}});
  for (const auto& points : matches) game.Matches().push_back(model_test::MatchOf(points, "00:01:00"));
  return game;
}

// The game's last match is the open one.
LiveState Screen(const Gambling& game, bool running = false, double elapsed = 0) {
  // Needs at least one match: with an empty list, size() - 1 would wrap around and back() would be
  // undefined.
  return LiveStateOf(game, 0, game.Matches().size() - 1, game.Matches().back().get(), running, elapsed);
}

std::string Types(const std::vector<LiveEventBody>& changes) {
  std::string types;
  for (const LiveEventBody& body : changes) types += (types.empty() ? "" : " ") + std::string(LiveEventTypeName(body));
  return types;
}

struct Case {
  const char* name;
  LiveState before;
  LiveState after;
  const char* types;
};

TEST(LiveChangesTest, EachChangeBecomesItsEvents) {
  const LiveState twoConfirmed = Screen(Game({{12, 3}, {5, 12}, {1, 1}}));
  // From an empty state everything is told: the start, the two confirmed matches and the open
  // points. An undo sends the new count of confirmed matches and the reopened points, while a
  // correction sends just the match that changed. A different player makes it another game, so the
  // telling begins again with a start.
  const Case cases[] = {
      {"first", LiveState{}, twoConfirmed, "start match match points"},
      {"nothing", twoConfirmed, twoConfirmed, ""},
      {"points", twoConfirmed, Screen(Game({{12, 3}, {5, 12}, {4, 1}})), "points"},
      {"confirmed", twoConfirmed, Screen(Game({{12, 3}, {5, 12}, {1, 1}, {0, 0}})), "match points"},
      {"undo reopens", twoConfirmed, Screen(Game({{12, 3}, {5, 12}})), "matches points"},
      {"correction", twoConfirmed, Screen(Game({{12, 3}, {5, 11}, {1, 1}})), "match"},
      {"clock starts", twoConfirmed, Screen(Game({{12, 3}, {5, 12}, {1, 1}}), true, 0.5), "clock"},
      {"another game", twoConfirmed, Screen(Game({{12, 3}, {1, 1}}, "Caio")), "start match points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because ChangesSince writes to its first argument.
    LiveState told = c.before;
    EXPECT_EQ(Types(ChangesSince(told, c.after)), c.types);
    EXPECT_EQ(Types(ChangesSince(told, c.after)), "") << "told is now the screen";
  }
}

TEST(LiveChangesTest, ACorrectionIsSentAtItsIndexAndAnUndoCutsTheList) {
  LiveState told = Screen(Game({{12, 3}, {5, 12}, {1, 1}}));
  std::vector<LiveEventBody> changes = ChangesSince(told, Screen(Game({{12, 3}, {5, 11}, {1, 1}})));
  ASSERT_EQ(changes.size(), 1u);
  // The index counts from zero, so 1 is the second match, whose score went from 12 to 11.
  EXPECT_EQ(std::get<LiveMatch>(changes[0]).index, 1);
  EXPECT_EQ(std::get<LiveMatch>(changes[0]).match.Scores()[1]->Points(), 11);
  // Compared with the corrected state, as the call above has already moved told on. One confirmed
  // match is left, and 5 x 11 is open again.
  changes = ChangesSince(told, Screen(Game({{12, 3}, {5, 11}})));
  EXPECT_EQ(std::get<LiveMatchCount>(changes.at(0)).count, 1);
  EXPECT_EQ(std::get<LivePoints>(changes.at(1)).points, (std::vector<int>{5, 11}));
}

TEST(LiveChangesTest, ARunningClockIsToldWhenItStartsStopsOrGoesBackOnly) {
  LiveState told = Screen(Game({{0, 0}}), true, 1);
  // From 1 to 9 seconds while running is what a follower's own clock would show, so nothing is
  // told.
  EXPECT_EQ(Types(ChangesSince(told, Screen(Game({{0, 0}}), true, 9))), "");
  EXPECT_EQ(Types(ChangesSince(told, Screen(Game({{0, 0}}), false, 9.5))), "clock");
  EXPECT_EQ(Types(ChangesSince(told, Screen(Game({{0, 0}}), false, 9.7))), "");
  EXPECT_EQ(Types(ChangesSince(told, Screen(Game({{0, 0}}), true, 0))), "clock");
}

TEST(LiveChangesTest, TheStateReadsBackAsItWasWritten) {
  const LiveState state = Screen(Game({{12, 3}, {7, 2}}), true, 61.5);
  std::optional<platform::JsonValue> json = platform::JsonValue::Parse(platform::DumpCompact(LiveStateJson(state)));
  ASSERT_TRUE(json);
  std::optional<LiveState> read = ReadLiveState(*json);
  ASSERT_TRUE(read);
  LiveState told = *read;
  // A running clock that moved forward counts as no change, so this comparison would miss a wrong
  // elapsed time; the next line checks it by itself, 61.5 seconds being 61500 ms.
  EXPECT_EQ(Types(ChangesSince(told, state)), "");
  EXPECT_EQ(read->elapsedMs, 61500);
  EXPECT_FALSE(ReadLiveState(*platform::JsonValue::Parse(R"({"start":"","matches":[1]})")));
}

}  // namespace
