/*
 * Looks for an impossible score first and for an untouched match second, so a match still at an
 * impossible initial value is reported as impossible.
 */
#include "model/match_check.h"

#include <algorithm>

namespace Vessora::Tallykeep::V2 {

MatchCheck CheckMatch(const Match& match, const GameData& data, int initialValue) {
  for (const auto& score : match.scores) {
    const bool outside = score->points < data.MinimumPoints() || score->points > data.MaximumPoints();
    // With a multiple of 5, both 7 and -7 leave a remainder and are caught; -10 passes.
    if (outside || score->points % data.PointsMultiple() != 0)
      return {MatchDoubt::ImpossibleScore, score->player, score->points};
  }
  // Also true for a match without scores, which is reported as having no points.
  const bool untouched = std::all_of(match.scores.begin(), match.scores.end(),
                                     [initialValue](const auto& score) { return score->points == initialValue; });
  if (untouched) return {MatchDoubt::NoPoints};
  return {};
}

}  // namespace Vessora::Tallykeep::V2
