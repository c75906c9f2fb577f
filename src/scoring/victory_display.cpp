/*
 * Chooses between two ways of showing the same count, fills the chosen one and then switches
 * visibility. Both setters end in SetStarsDecoration, so a counter can change from stars to text
 * and back between calls.
 */
#include "scoring/victory_display.h"
#include "platform/core/text.h"

#include "platform/scene/object.h"
#include "shell/play_screen_name.h"

namespace Vessora::Tallykeep::V2 {

void VictoryDisplay::SetVictories(Type type, int victories, int numberOfMatches) {
  // A best of 5 needs at most 3 stars, while a best of 7 already shows text.
  if (type == Type::BestOf && numberOfMatches < 6) {
    SetStarsDisplay(victories, numberOfMatches);
  } else {
    SetTextDisplay(victories);
  }
}

void VictoryDisplay::SetStarsDisplay(int victories, int numberOfMatches) {
  _starsDisplay->InitStars(numberOfMatches);
  _starsDisplay->SetVictories(victories);
  SetStarsDecoration(true);
}

void VictoryDisplay::SetTextDisplay(int victories) {
  _textDisplay->SetText(platform::FormatOne(_textFormat, std::to_string(victories)));
  SetStarsDecoration(false);
}

void VictoryDisplay::SetStarsDecoration(bool value) {
  _starsDisplay->GetObject().SetActive(value);
  _textDisplay->GetObject().SetActive(!value);
}

}  // namespace Vessora::Tallykeep::V2
