/*
 * Orders scores by group index and writes a score as JSON text.
 */
#include "model/score.h"

#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {

// Subtracts two comparisons, not the indexes, so extreme values cannot overflow: players 1 and 3
// give 0 - 1 = -1.
int Score::CompareTo(const Score& other) const { return (player > other.player) - (player < other.player); }

std::string Score::ToString() const { return platform::ToJsonText(*this); }

}  // namespace Vessora::Tallykeep::V2
