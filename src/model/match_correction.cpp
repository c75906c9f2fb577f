/*
 * Rewrites the points of a confirmed match and reports whether the game was over before and after.
 * Both answers come from the same test, run on a copy cut to the confirmed matches, so a match
 * still in play does not count.
 */
#include "model/match_correction.h"

#include <algorithm>
#include <stdexcept>

#include "model/game_utils.h"

namespace Vessora::Tallykeep::V2 {

Gambling ConfirmedPart(const Gambling& gambling, std::size_t confirmed) {
  // The copy has its own list but shares the Match objects, so cutting the list leaves the
  // caller's record whole.
  Gambling part = gambling;
  if (part.matches.size() > confirmed) part.matches.resize(confirmed);
  return part;
}

// At or past the goal rather than exactly at it: a correction can give a group one win more
// than the game needed.
bool IsOverAfter(const Gambling& gambling, std::size_t confirmed, bool isVictoryByLowest) {
  const Gambling decided = ConfirmedPart(gambling, confirmed);
  if (decided.decision.rule == DecisionRule::Target) return decided.IsGameEnding(isVictoryByLowest);
  if (decided.Type() != Type::BestOf) return static_cast<int>(decided.matches.size()) >= decided.num_matches;
  const int needed = GameUtils::FindTermIndexArithmeticProgression(decided.num_matches);
  const VictoryCounts counts = isVictoryByLowest ? decided.FindLowest() : decided.FindHighest();
  // In a best of 5, `needed` is 3, and a group corrected up to 4 wins still counts as having
  // decided the game.
  return std::any_of(counts.begin(), counts.end(), [needed](const auto& entry) { return entry.second >= needed; });
}

MatchCorrection CorrectMatch(Gambling& gambling, std::size_t index, const std::vector<int>& points,
                             bool isVictoryByLowest, std::size_t confirmed) {
  // All checks come before the first write, so a throw leaves the points untouched.
  if (index >= confirmed || index >= gambling.matches.size()) throw std::out_of_range("No confirmed match " + std::to_string(index));
  Match& match = *gambling.matches[index];
  if (points.size() != match.scores.size()) throw std::invalid_argument("One value per score is needed");
  MatchCorrection outcome;
  // Must run before the loop: the scores are changed in place, and the old points are gone
  // afterwards.
  outcome.wasOver = IsOverAfter(gambling, confirmed, isVictoryByLowest);
  for (std::size_t k = 0; k < points.size(); ++k) match.scores[k]->points = points[k];
  outcome.isOver = IsOverAfter(gambling, confirmed, isVictoryByLowest);
  return outcome;
}

}  // namespace Vessora::Tallykeep::V2
