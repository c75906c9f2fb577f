/*
 * Registers the subsystems' screens and starts the app in one of two modes. Both register the
 * screens and then make the app core; the normal mode goes on to the upload outbox, live sharing
 * and the first screen, while follower mode hands over to FollowTable.
 */
#include "app/registry/screen_registry.h"

#include "core/app_core.h"
#include "follow/follow_screens.h"
#include "follow/live_follower.h"
#include "history/upload_outbox.h"
#include "history_screens/history_screens.h"
#include "live/live_share.h"
#include "online/online_screens.h"
#include "scoring/scoring_screens.h"
#include "setup/setup_screens.h"
#include "shell/shell_screens.h"
#include "shell/theme.h"
#include "startup/startup_screens.h"

namespace Vessora::Tallykeep::V2 {

void RegisterScreens(platform::ScreenRegistry& registry) {
  // Each subsystem adds its screens here as it lands.
  RegisterStartupScreens(registry);
  RegisterScoringScreens(registry);
  RegisterShellScreens(registry);
  RegisterOnlineScreens(registry);
  RegisterSetupScreens(registry);
  RegisterHistoryScreens(registry);
  RegisterFollowScreens(registry);
  (void)registry;
}

void StartApp(platform::Engine& engine) {
  RegisterScreens(engine.Screens());
  kit::UsePreferredAppearance();
  StartAppCore(engine);
  StartUploadOutbox(engine);
  StartLiveShare(engine);
  // Comes last, so the core, the outbox and live sharing have been started before the first screen
  // loads.
  engine.LoadScreenNow(kFirstScreen);
}

void StartFollowing(platform::Engine& engine, const std::string& code) {
  RegisterScreens(engine.Screens());
  StartAppCore(engine);
  FollowTable(engine, code);
}

}  // namespace Vessora::Tallykeep::V2
