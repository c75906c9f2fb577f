#pragma once
// One column's victory counter: stars for best-of games of fewer than 6 matches, a text
// (the design's format with the count in place of "{0}") otherwise.
#include <string>

#include "model/game.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "scoring/stars_display.h"

namespace Vessora::Tallykeep::V2 {

class VictoryDisplay : public platform::Component {
 public:
  VictoryDisplay(std::string textFormat, platform::Label* textDisplay, StarsDisplay* starsDisplay)
      : _textFormat(std::move(textFormat)), _textDisplay(textDisplay), _starsDisplay(starsDisplay) {}

  void SetVictories(Type type, int victories, int numberOfMatches);
  void SetStarsDisplay(int victories, int numberOfMatches);
  void SetTextDisplay(int victories);
  // Shows the stars (true) or the text (false), never both.
  void SetStarsDecoration(bool value);
  const char* TypeName() const override { return "VictoryDisplay"; }

 private:
  std::string _textFormat;
  platform::Label* _textDisplay;
  StarsDisplay* _starsDisplay;
};

}  // namespace Vessora::Tallykeep::V2
