/*
 * Feeds numbered live events to a LiveTableView and checks the followed record, the confirmed
 * match count, the clock and the end state. Small builders make the events, and Apply answers each
 * with whether it was taken. The table-driven test compares those answers and the final points,
 * while the next one passes the record and Confirmed() to the game-over rules. A view keeps its
 * state from event to event, so the order of the Apply calls matters.
 */
#include "live/live_table_view.h"

#include <gtest/gtest.h>

#include "model/match_correction.h"
#include "model/record_builders.h"

namespace {

using namespace Vessora::Tallykeep::V2;

// Four players in doubles make two groups, so the point lists below hold two values. The rule and
// target go into the decision and leave the best-of-three type as it is.
LiveEvent Start(int seq, DecisionRule rule = DecisionRule::Victories, int target = 0) {
  Gambling record = model_test::NewGambling(Game::Truco, Type::BestOf, 3, TypePlayers::Doubles, 4);
  record.SetPlayers({{0, {"Ana", "Bia"}}, {1, {"Caio", "Duda"}}});
  record.decision = {rule, target};
  return {seq, LiveStart{record, 0}};
}
LiveEvent MatchAt(int seq, int index, std::vector<int> points) { return {seq, LiveMatch{index, *model_test::MatchOf(points)}}; }
LiveEvent Points(int seq, std::vector<int> points) { return {seq, LivePoints{std::move(points)}}; }
LiveEvent Cut(int seq, int count) { return {seq, LiveMatchCount{count}}; }
LiveEvent End(int seq, LiveEndReason reason) { return {seq, LiveEnd{reason}}; }

// Copies the points out from behind the pointers, so that EXPECT_EQ compares numbers and not the
// identity of the objects.
std::vector<std::vector<int>> PointsOf(const Gambling& record) {
  std::vector<std::vector<int>> all;
  for (const auto& match : record.matches) {
    all.emplace_back();
    for (const auto& score : match->scores) all.back().push_back(score->points);
  }
  return all;
}

struct ViewCase {
  const char* name;
  std::vector<LiveEvent> events;
  std::vector<bool> applied;
  std::vector<std::vector<int>> matches;  // confirmed, then the open one while open
  std::size_t confirmed;
};

TEST(LiveTableViewTest, EventsBuildTheOwnersRecord) {
  // A sequence number may skip ahead, so 3 is taken right after 1, but a repeated 3 or an older 2
  // is refused. With no confirmed match, index 2 and a cut to 3 are refused too. A cut to 1 keeps
  // match 0 confirmed and turns {4, 12} back into the open match.
  const ViewCase cases[] = {
      {"in order", {Start(1), MatchAt(2, 0, {12, 9}), Points(3, {3, 6})}, {true, true, true}, {{12, 9}, {3, 6}}, 1},
      {"a correction replaces, a cut reopens",
       {Start(1), MatchAt(2, 0, {12, 9}), MatchAt(3, 1, {4, 12}), MatchAt(4, 0, {12, 10}), Cut(5, 1)},
       {true, true, true, true, true},
       {{12, 10}, {4, 12}},
       1},
      {"repeats, gaps and odd events",
       {Start(1), Points(3, {1, 0}), Points(3, {5, 5}), Points(2, {6, 6}), MatchAt(4, 2, {1, 1}), Cut(5, 3),
        Points(6, {1, 2, 3}), {7, LiveUnknown{"emoji"}}},
       {true, true, false, false, false, false, false, false},
       {{1, 0}},
       0},
      {"nothing before the start", {Points(1, {1, 1}), MatchAt(2, 0, {1, 1}), Start(3), Points(4, {2, 0})},
       {false, false, true, true}, {{2, 0}}, 0},
      {"a new start begins again", {Start(1), MatchAt(2, 0, {12, 9}), Points(3, {4, 4}), Start(4)},
       {true, true, true, true}, {{0, 0}}, 0},
      {"the end keeps the confirmed matches",
       {Start(1), MatchAt(2, 0, {12, 9}), MatchAt(3, 1, {12, 3}), End(4, LiveEndReason::Game), Points(5, {1, 1})},
       {true, true, true, true, false},
       {{12, 9}, {12, 3}},
       2},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    LiveTableView view;
    std::vector<bool> applied;
    for (const LiveEvent& event : c.events) applied.push_back(view.Apply(event));
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(PointsOf(*view.Record()), c.matches);
    EXPECT_EQ(view.Confirmed(), c.confirmed);
  }
}

TEST(LiveTableViewTest, TheOwnersRulesDecideTheFollowersGame) {
  LiveTableView view;
  const auto* record = view.Record().get();
  for (const LiveEvent& event : {Start(1), MatchAt(2, 0, {12, 9}), Points(3, {2, 0})}) view.Apply(event);
  EXPECT_EQ(ConfirmedPart(*view.Record(), view.Confirmed()).FindHighest(), (VictoryCounts{{0, 1}, {1, 0}}));
  EXPECT_FALSE(IsOverAfter(*view.Record(), view.Confirmed(), false));
  view.Apply(MatchAt(4, 1, {12, 4}));
  EXPECT_TRUE(IsOverAfter(*view.Record(), view.Confirmed(), false));
  // The pointer was taken before the first event, so even the start must fill the existing record
  // instead of replacing it.
  EXPECT_EQ(view.Record().get(), record) << "displays keep the record across events";

  // To 30 points: the totals count the open match too, as on the owner's screen.
  LiveTableView target;
  for (const LiveEvent& event : {Start(1, DecisionRule::Target, 30), MatchAt(2, 0, {20, 9}), Points(3, {5, 1})})
    target.Apply(event);
  EXPECT_EQ(target.Record()->Totals(), (PointTotals{{0, 25}, {1, 10}}));
  EXPECT_FALSE(IsOverAfter(*target.Record(), target.Confirmed(), false));
  // Index 1 confirms the open match with final points in place of {5, 1}: 20 + 12 = 32 passes 30.
  target.Apply(MatchAt(4, 1, {12, 1}));
  EXPECT_TRUE(IsOverAfter(*target.Record(), target.Confirmed(), false));
}

TEST(LiveTableViewTest, TheClockAndTheEndAreAsLastTold) {
  LiveTableView view;
  EXPECT_TRUE(view.Apply(End(1, LiveEndReason::Owner))) << "a table stopped before its start";
  EXPECT_EQ(view.End(), LiveEndReason::Owner);
  EXPECT_FALSE(view.Started());

  LiveTableView clock;
  clock.Apply(Start(1));
  clock.Apply({2, LiveClock{true, 61500, std::nullopt}});
  EXPECT_TRUE(clock.Clock().running);
  EXPECT_EQ(clock.Clock().elapsed_ms, 61500);
  // The end has to stop the clock by itself, as no clock event follows to do it.
  clock.Apply(End(3, LiveEndReason::Game));
  EXPECT_FALSE(clock.Clock().running);
  EXPECT_EQ(clock.LastSeq(), 3);
}

}  // namespace
