/*
 * Registers the trophy and play screens by name: one play screen for each size from 1 to 4 groups,
 * and one with room for kMaxGroups.
 */
#include "scoring/scoring_screens.h"

#include <string>

#include "scoring/screen_designs.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScoringScreens(platform::ScreenRegistry& registry) {
  for (int groups = 1; groups <= 4; ++groups)
    registry.Register("PlayG" + std::to_string(groups), [groups](platform::Object& root) { BuildPlayScreen(root, groups); });
  registry.Register("PlayGN", [](platform::Object& root) { BuildPlayScreen(root, kMaxGroups); });
  registry.Register("Trophy", BuildTrophy);
}

}  // namespace Vessora::Tallykeep::V2
