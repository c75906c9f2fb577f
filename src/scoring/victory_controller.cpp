/*
 * Looks up the counter by group index and passes it the count and game settings unchanged.
 */
#include "scoring/victory_controller.h"

namespace Vessora::Tallykeep::V2 {

void VictoryController::SetVictories(Type type, std::pair<int, int> player, int numberOfMatches) {
  _victoryDisplay.at(player.first)->SetVictories(type, player.second, numberOfMatches);
}

}  // namespace Vessora::Tallykeep::V2
