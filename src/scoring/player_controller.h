#pragma once
// The name plates of a play screen: entry i of the active plates among its object's children,
// in hierarchy order, is the plate of group i.
#include <vector>

#include "platform/scene/component.h"
#include "scoring/player_names_display.h"

namespace Vessora::Tallykeep::V2 {

class PlayerController : public platform::Component {
 public:
  // Fills plate `playerIndex` with that group's names from the current record, upper-cased.
  // Throws for a group the record lacks, too few names, or an unknown grouping.
  void InitPlayerManager(int playerIndex);

  void Awake() override;
  const char* TypeName() const override { return "PlayerController"; }

 private:
  std::vector<PlayerNamesDisplay*> _playerNamesDisplay;
};

}  // namespace Vessora::Tallykeep::V2
