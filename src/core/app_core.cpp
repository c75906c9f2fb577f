/*
 * Makes the kept root with the analytics object and the GameManager, unless a manager already
 * exists, and returns the manager.
 */
#include "core/app_core.h"

#include "core/analytics_tracker.h"
#include "core/game_manager.h"

namespace Vessora::Tallykeep::V2 {

GameManager& StartAppCore(platform::Engine& engine) {
  if (GameManager::HasInstance()) return GameManager::Instance();
  engine.InstantiateKept(
      [](platform::Object& root) {
        // Made and tagged before the GameManager, whose Awake looks it up by that tag.
        platform::Object& analytics = root.AddChild("GAv4");
        analytics.SetTag(GameManager::kAnalyticsTag);
        analytics.AddComponent<AnalyticsTracker>();
        root.AddChild("GameManager").AddComponent<GameManager>();
      },
      "AppCore");
  return GameManager::Instance();
}

}  // namespace Vessora::Tallykeep::V2
