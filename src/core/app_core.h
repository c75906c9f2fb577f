#pragma once
// Makes the app core once, when the app starts: one root kept across screens holding the
// `GameManager` and the analytics object tagged "GAv4". Screens never carry either.
//
//   RegisterScreens(engine.Screens());
//   StartAppCore(engine);             // before the first screen loads
//   engine.LoadScreenNow("Loading");
//
// A second call with the core already made returns it unchanged.
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

class GameManager;

GameManager& StartAppCore(platform::Engine& engine);

}  // namespace Vessora::Tallykeep::V2
