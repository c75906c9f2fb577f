#pragma once
// Changing the points of a match that was already confirmed, and what that does to the game.
//
//   MatchCorrection outcome = CorrectMatch(gambling, 1, {12, 7}, data.VictoryByLowest(), confirmed);
//   if (outcome.becameOver) { ... offer to finish the game ... }
//
// Winners, victory counts and stars are not stored: they follow from the points through the
// record's scoring queries, so rewriting the points is the whole correction. The record's
// fields and JSON text keep their shape.
#include <cstddef>
#include <vector>

#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

struct MatchCorrection {
  bool wasOver = false;  // over before the correction, counting the confirmed matches only
  bool isOver = false;   // over after it
  bool BecameOver() const { return !wasOver && isOver; }
  bool NoLongerOver() const { return wasOver && !isOver; }
};

// The record with its first `confirmed` matches only (the same Match objects).
Gambling ConfirmedPart(const Gambling& gambling, std::size_t confirmed);

// Whether the first `confirmed` matches of the record decide the game: as IsGameEnding, but a
// best-of count past the goal (or a running game past its count) is over as well.
bool IsOverAfter(const Gambling& gambling, std::size_t confirmed, bool isVictoryByLowest);

// Sets match `index` (0-based, one of the first `confirmed`) to `points`, one per score in
// column order. Throws std::out_of_range for an index past the confirmed matches and
// std::invalid_argument when `points` does not hold one value per score.
MatchCorrection CorrectMatch(Gambling& gambling, std::size_t index, const std::vector<int>& points,
                             bool isVictoryByLowest, std::size_t confirmed);

}  // namespace Vessora::Tallykeep::V2
