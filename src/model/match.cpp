/*
 * Finds the best scores of a match in two passes: the first gets the highest or lowest points, the
 * second collects each score that equals them. Ties are thus kept: points 7, 12 and 12 give two
 * highest scores.
 */
#include "model/match.h"

#include <algorithm>
#include <limits>

#include "model/errors.h"
#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {
namespace {

void RequireScores(const ScoreList& scores) {
  // Without this check an empty match would yield the starting limit of the search as if it were a
  // real score.
  if (scores.empty()) throw InvalidOperationError("Empty scores");
}

}  // namespace

int Match::FindMaximumPoints() const {
  RequireScores(scores);
  int maximum = std::numeric_limits<int>::min();
  for (const auto& score : scores) maximum = std::max(maximum, score->points);
  return maximum;
}

int Match::FindMinimumPoints() const {
  RequireScores(scores);
  int minimum = std::numeric_limits<int>::max();
  for (const auto& score : scores) minimum = std::min(minimum, score->points);
  return minimum;
}

ScoreList Match::ScoresWithPoints(int points) const {
  ScoreList found;
  // Copies the shared pointers, so changing a returned score changes the match.
  std::copy_if(scores.begin(), scores.end(), std::back_inserter(found),
               [points](const auto& score) { return score->points == points; });
  return found;
}

ScoreList Match::FindHighestScore() const { return ScoresWithPoints(FindMaximumPoints()); }

ScoreList Match::FindLowestScore() const { return ScoresWithPoints(FindMinimumPoints()); }

std::string Match::ToString() const { return platform::ToJsonText(*this); }

}  // namespace Vessora::Tallykeep::V2
