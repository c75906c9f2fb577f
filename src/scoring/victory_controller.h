#pragma once
// Routes each group's victory count to its column's counter: entry i of the design's
// displays belongs to group i.
#include <utility>
#include <vector>

#include "model/game.h"
#include "platform/scene/component.h"
#include "scoring/victory_display.h"

namespace Vessora::Tallykeep::V2 {

class VictoryController : public platform::Component {
 public:
  explicit VictoryController(std::vector<VictoryDisplay*> victoryDisplay) : _victoryDisplay(std::move(victoryDisplay)) {}

  // `player` is (group index, victory count). Throws for a group without a display.
  void SetVictories(Type type, std::pair<int, int> player, int numberOfMatches);
  const char* TypeName() const override { return "VictoryController"; }

 private:
  std::vector<VictoryDisplay*> _victoryDisplay;
};

}  // namespace Vessora::Tallykeep::V2
