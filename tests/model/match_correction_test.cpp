#include <gtest/gtest.h>

#include "model/match_correction.h"
#include "model/record_builders.h"

using namespace Vessora::Tallykeep::V2;
using model_test::MatchOf;

namespace {

using PointsTable = std::vector<std::vector<int>>;

Gambling Record(Type type, int numMatches, const PointsTable& matches) {
  Gambling gambling = model_test::NewGambling(Game::Truco, type, numMatches, TypePlayers::Single, 2);
  gambling.players = {"Ana", "Bia"};
  for (const auto& points : matches) gambling.Matches().push_back(MatchOf(points, "00:05:00"));
  return gambling;
}

struct CorrectionCase {
  const char* name;
  Type type;
  int numMatches;
  PointsTable matches;
  size_t confirmed;  // the rest is the open match
  size_t index;
  std::vector<int> points;
  bool byLowest;
  bool wasOver, isOver;
  VictoryCounts victories;  // after the correction, confirmed and open matches alike
};

class Corrections : public testing::TestWithParam<CorrectionCase> {};

TEST_P(Corrections, RewriteThePointsAndDecideTheGameAgain) {
  const CorrectionCase& c = GetParam();
  Gambling gambling = Record(c.type, c.numMatches, c.matches);
  MatchCorrection outcome = CorrectMatch(gambling, c.index, c.points, c.byLowest, c.confirmed);
  EXPECT_EQ(outcome.wasOver, c.wasOver);
  EXPECT_EQ(outcome.isOver, c.isOver);
  EXPECT_EQ(c.byLowest ? gambling.FindLowest() : gambling.FindHighest(), c.victories);
  for (size_t k = 0; k < c.points.size(); ++k) EXPECT_EQ(gambling.Matches()[c.index]->Scores()[k]->Points(), c.points[k]);
}

INSTANTIATE_TEST_SUITE_P(
    Model, Corrections,
    testing::Values(
        // Best of 3, open third match: a corrected second match decides the game.
        CorrectionCase{"BestOfBecomesOver", Type::BestOf, 3, {{5, 1}, {1, 5}, {0, 0}}, 2, 1, {6, 1}, false, false, true, {{0, 3}, {1, 1}}},
        // Finished best of 5 won 3-0: the third match given to the other side re-opens it.
        CorrectionCase{"BestOfNoLongerOver", Type::BestOf, 5, {{5, 1}, {5, 1}, {5, 1}}, 3, 2, {1, 5}, false, true, false, {{0, 2}, {1, 1}}},
        // A tie counts for both: a finished 2-1 whose last match becomes a tie stays over at 2-2.
        CorrectionCase{"BestOfTieStaysOver", Type::BestOf, 3, {{5, 1}, {1, 5}, {5, 1}}, 3, 2, {4, 4}, false, true, true, {{0, 2}, {1, 2}}},
        // A tie gives the winner of the other match its second win (the open 0-0 counts for both).
        CorrectionCase{"BestOfTieBecomesOver", Type::BestOf, 3, {{5, 1}, {1, 5}, {0, 0}}, 2, 1, {3, 3}, false, false, true, {{0, 3}, {1, 2}}},
        // One win past the goal is still a decided game.
        CorrectionCase{"BestOfPastTheGoal", Type::BestOf, 3, {{1, 5}, {5, 1}, {5, 1}}, 3, 0, {9, 1}, false, true, true, {{0, 3}, {1, 0}}},
        // Lowest wins: the lower points take the match.
        CorrectionCase{"LowestWinsBecomesOver", Type::BestOf, 3, {{-2, 0}, {3, 0}, {0, 0}}, 2, 1, {-1, 0}, true, false, true, {{0, 3}, {1, 1}}},
        CorrectionCase{"LowestWinsNoLongerOver", Type::BestOf, 3, {{-2, 0}, {-3, 0}}, 2, 1, {3, 0}, true, true, false, {{0, 1}, {1, 1}}},
        // Running games end on their count, whatever the points.
        CorrectionCase{"RunningOpenStaysOpen", Type::Running, 3, {{5, 1}, {0, 0}}, 1, 0, {0, 9}, false, false, false, {{0, 1}, {1, 2}}},
        CorrectionCase{"RunningFinishedStaysOver", Type::Running, 2, {{5, 1}, {5, 1}}, 2, 1, {1, 5}, false, true, true, {{0, 1}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelCorrection, RefusesTheOpenMatchAndAWrongNumberOfPoints) {
  Gambling gambling = Record(Type::BestOf, 3, {{5, 1}, {0, 0}});
  EXPECT_THROW(CorrectMatch(gambling, 1, {1, 2}, false, 1), std::out_of_range);
  EXPECT_THROW(CorrectMatch(gambling, 0, {1}, false, 1), std::invalid_argument);
  EXPECT_EQ(gambling.Matches()[0]->Scores()[0]->Points(), 5);
}

TEST(ModelCorrection, TheJsonTextKeepsItsShape) {
  Gambling gambling = Record(Type::BestOf, 3, {{5, 1}});
  CorrectMatch(gambling, 0, {-7, 12}, false, 1);
  EXPECT_EQ(gambling.ToString(),
            R"({"game":"truco","type":"bestof","num_matches":3,"type_players":"single","num_players":2,)"
            R"("players":["Ana","Bia"],"matches":[{"time":"00:05:00","scores":[{"player":0,"points":-7},{"player":1,"points":12}]}]})");
}

}  // namespace
