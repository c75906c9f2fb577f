#pragma once
// The play screen for a table: "PlayG1" to "PlayG4" by the number of scoring columns, and
// "PlayGN" for more than four.
#include <string>

#include "model/game.h"

namespace Vessora::Tallykeep::V2 {

std::string PlayScreenName(int numberOfPlayers, TypePlayers grouping);

}  // namespace Vessora::Tallykeep::V2
