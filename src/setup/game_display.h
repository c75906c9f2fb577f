#pragma once
// The header of the game-mode screen: the chosen game's name in capitals and its icon, the
// task bar's way back to the chooser and the button on to the players screen.
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class GameDisplay : public platform::Component {
 public:
  GameDisplay(platform::Label* gameTitleDisplay, platform::Image* gameIconDisplay)
      : _gameTitleDisplay(gameTitleDisplay), _gameIconDisplay(gameIconDisplay) {}

  void LoadTypePlayersScene();
  static void LoadMainScene();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GameDisplay"; }

 private:
  platform::Label* _gameTitleDisplay;
  platform::Image* _gameIconDisplay;
};

}  // namespace Vessora::Tallykeep::V2
