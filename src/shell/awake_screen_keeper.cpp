/*
 * Routes the component's life cycle into Apply, which sets the device's sleep flag; OnDestroy sets
 * it directly, whatever the preference says.
 */
#include "shell/awake_screen_keeper.h"

#include "core/preferences.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void AwakeScreenKeeper::Start() { Apply(true); }

void AwakeScreenKeeper::OnApplicationPause(bool paused) { Apply(!paused); }

void AwakeScreenKeeper::OnDestroy() { GetEngine().GetDevice().SetScreenMaySleep(true); }

void AwakeScreenKeeper::Apply(bool inForeground) {
  // The preference is read on each call, so a change takes effect at the next Start, pause or
  // resume.
  GetEngine().GetDevice().SetScreenMaySleep(!inForeground || !Preferences::IsOn(Preference::KeepAwake));
}

}  // namespace Vessora::Tallykeep::V2
