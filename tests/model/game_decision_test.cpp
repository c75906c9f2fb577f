/*
 * Checks how a game is decided by total points, either after a fixed number of matches or on
 * reaching a target, next to the older count of victories. Decided builds a record from a table of
 * points and a rule. The main test then asks that record for its ending, its leaders and
 * IsOverAfter, which must fit together. The remaining tests cover the JSON text of a target game,
 * the victories rule and the rule names.
 */
#include <gtest/gtest.h>

#include "model/game_decision.h"
#include "model/match_correction.h"
#include "model/record_builders.h"

using namespace Vessora::Tallykeep::V2;
using model_test::MatchOf;

namespace {

using PointsTable = std::vector<std::vector<int>>;  // one row per match, one column per group

// The first row sets the number of groups, so the table must hold at least one row: front() on an
// empty vector is undefined.
Gambling Decided(GameDecision decision, int numMatches, const PointsTable& matches) {
  Gambling gambling = model_test::NewGambling(Game::Buraco, Type::Running, numMatches, TypePlayers::Single, 0);
  const int groups = static_cast<int>(matches.front().size());
  gambling.SetNumberOfPlayers(groups);
  for (int group = 0; group < groups; ++group) gambling.players.push_back("P" + std::to_string(group));
  for (const auto& points : matches) gambling.Matches().push_back(MatchOf(points));
  gambling.decision = decision;
  return gambling;
}

struct TotalsCase {
  std::string name;
  GameDecision decision;
  int numMatches;
  PointsTable matches;
  bool byLowest;
  bool ending;
  std::vector<int> leaders;
};

class ModelDecision : public testing::TestWithParam<TotalsCase> {};

TEST_P(ModelDecision, TotalsDecideTheGame) {
  const TotalsCase& c = GetParam();
  const Gambling gambling = Decided(c.decision, c.numMatches, c.matches);
  EXPECT_EQ(gambling.IsGameEnding(c.byLowest), c.ending);
  EXPECT_EQ(TotalLeaders(gambling.Totals(), c.byLowest), c.leaders);
  // Asked about all the matches played, IsOverAfter must give the same answer as IsGameEnding.
  EXPECT_EQ(IsOverAfter(gambling, gambling.Matches().size(), c.byLowest), c.ending);
}

constexpr GameDecision kSum{DecisionRule::Sum, 0};
constexpr GameDecision kTo3000{DecisionRule::Target, 3000};
constexpr GameDecision kTo100{DecisionRule::Target, 100};

// Sum ends at the match count even on equal totals. Target also needs a single leader: 3100 to
// 3100 plays on past 3000, and {5, 0} then ends it at 3105 to 3100. With lowest winning, totals of
// 60, 105 and 55 end the game because one group passed 100, and the 55 leads; 60, 105 and 60 play
// on because the lead is shared.
INSTANTIATE_TEST_SUITE_P(
    Model, ModelDecision,
    testing::Values(
        // The pair that won more matches loses on points: 2050 against 2400.
        TotalsCase{"SumHighestTotalWins", kSum, 3, {{700, 300}, {650, 300}, {700, 1800}}, false, true, {1}},
        TotalsCase{"SumBeforeTheLastMatch", kSum, 3, {{700, 300}, {650, 300}}, false, false, {0}},
        TotalsCase{"SumEqualTotalsTie", kSum, 2, {{500, 300}, {300, 500}}, false, true, {0, 1}},
        TotalsCase{"SumLowestWins", kSum, 2, {{10, 40, 25}, {30, 0, 20}}, true, true, {0, 1}},
        TotalsCase{"SumLowestWinsNegative", kSum, 1, {{-5, 0}}, true, true, {0}},
        TotalsCase{"TargetNotReached", kTo3000, 0, {{1500, 1200}, {1400, 1600}}, false, false, {0}},
        TotalsCase{"TargetReachedByTheLeader", kTo3000, 0, {{1500, 1200}, {1600, 1700}}, false, true, {0}},
        TotalsCase{"TargetReachedByBoth", kTo3000, 0, {{1500, 1200}, {1600, 2100}}, false, true, {1}},
        TotalsCase{"TargetTieAtTheTopPlaysOn", kTo3000, 0, {{1500, 1200}, {1600, 1900}}, false, false, {0, 1}},
        TotalsCase{"TargetTieBrokenNextMatch", kTo3000, 0, {{1500, 1200}, {1600, 1900}, {5, 0}}, false, true, {0}},
        TotalsCase{"TargetLowestWinsEndsWhenOneBusts", kTo100, 0, {{40, 60, 30}, {20, 45, 25}}, true, true, {2}},
        TotalsCase{"TargetLowestTiePlaysOn", kTo100, 0, {{40, 60, 50}, {20, 45, 10}}, true, false, {0, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(ModelDecisionRecord, TargetGameIsUploadedAsRunningOfTheMatchesPlayed) {
  Gambling gambling = Decided(kTo3000, 0, {{1500, 1200}, {1600, 1700}});
  // The target game was built with a match count of 0; settling sets it to the 2 matches played.
  // The rule and the target do not appear in the text.
  gambling.SettleMatchCount();
  EXPECT_EQ(gambling.ToString(),
            R"({"game":"buraco","type":"running","num_matches":2,"type_players":"single","num_players":2,)"
            R"("players":["P0","P1"],"matches":[{"time":null,"scores":[{"player":0,"points":1500},{"player":1,"points":1200}]},)"
            R"({"time":null,"scores":[{"player":0,"points":1600},{"player":1,"points":1700}]}]})");
}

TEST(ModelDecisionRecord, VictoriesRuleKeepsTheRunningAndBestOfRules) {
  // Group 0 wins two matches of three on fewer points: by victories it is still the leader.
  Gambling gambling = Decided({}, 3, {{700, 300}, {650, 300}, {700, 1800}});
  EXPECT_TRUE(gambling.IsGameEnding(false));
  EXPECT_EQ(gambling.FindHighest(), (VictoryCounts{{0, 2}, {1, 1}}));
  // Two wins decide a best of three, so the game still ends after the third match is removed,
  // where a running game would need all three.
  gambling.SetType(Type::BestOf);
  gambling.Matches().pop_back();
  EXPECT_TRUE(gambling.IsGameEnding(false));
}

TEST(ModelDecisionRecord, RuleNamesReadBack) {
  for (DecisionRule rule : {DecisionRule::Victories, DecisionRule::Sum, DecisionRule::Target})
    EXPECT_EQ(DecisionRuleFromName(DecisionRuleName(rule)), rule);
  // A text that is not an exact rule name gives an empty optional, not an error.
  EXPECT_EQ(DecisionRuleFromName("Sum"), std::nullopt);
}

}  // namespace
