/*
 * Checks the matching preference on each call before reaching for the current engine, so a
 * switched-off effect needs no engine.
 */
#include "shell/sounds.h"

#include "core/preferences.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2::sounds {

void Play(const std::string& clip) {
  if (Preferences::IsOn(Preference::Sounds)) platform::Engine::Current().GetDevice().PlaySound(clip);
}

void Vibrate() {
  if (Preferences::IsOn(Preference::Vibration)) platform::Engine::Current().GetDevice().Vibrate();
}

}  // namespace Vessora::Tallykeep::V2::sounds
