#include "shell/sounds.h"

#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2::sounds {

void Play(const std::string& clip) { platform::Engine::Current().GetDevice().PlaySound(clip); }

}  // namespace Vessora::Tallykeep::V2::sounds
