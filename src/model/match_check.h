#pragma once
// Whether a match about to end looks like a slip: no point at all, or a score the game cannot
// have (outside its bounds, or not a multiple of its points multiple).
//
//   MatchCheck check = CheckMatch(match, data, initialValue);
//   if (check.doubt != MatchDoubt::None) { ... ask before ending ... }
#include "model/game_data.h"
#include "model/match.h"

namespace Vessora::Tallykeep::V2 {

enum class MatchDoubt { None, NoPoints, ImpossibleScore };

struct MatchCheck {
  MatchDoubt doubt = MatchDoubt::None;
  int group = 0;   // the first group with an impossible score
  int points = 0;  // its points
};

// `initialValue` is where every score started: a match still all at it has no point.
MatchCheck CheckMatch(const Match& match, const GameData& data, int initialValue);

}  // namespace Vessora::Tallykeep::V2
