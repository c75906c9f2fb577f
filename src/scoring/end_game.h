#pragma once
// The "Trophy" screen's logic: announces the group that won the most matches of the current
// record (or "Empate!"), and offers a new game, a replay of the same set-up, or sharing.
#include <map>

#include "platform/scene/component.h"
#include "platform/ui/label.h"

class EndGame : public platform::Component {
 public:
  static constexpr const char* kShareTitle = "Tallykeep - Vessora Play";

  EndGame(platform::Label* namesDisplay, platform::Label* pointsDisplay)
      : namesDisplay(namesDisplay), pointsDisplay(pointsDisplay) {}

  // The largest count, 0 for an empty table.
  static int GetBestPoints(const std::map<int, int>& players);
  void NewGame();
  void Replay();
  void Share();

  void Start() override;
  const char* TypeName() const override { return "EndGame"; }

 private:
  platform::Label* namesDisplay;
  platform::Label* pointsDisplay;
};

// On a finishing button: "TERMINAR JOGO" for Buraco and Tranca, the design's text otherwise.
class EndButtonTextSelector : public platform::Component {
 public:
  explicit EndButtonTextSelector(platform::Label* buttonText) : _buttonText(buttonText) {}
  void Start() override;
  const char* TypeName() const override { return "EndButtonTextSelector"; }

 private:
  platform::Label* _buttonText;
};
