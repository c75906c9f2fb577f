/*
 * Gathers the star toggles once and then changes two separate things on them: whether a star is
 * active and whether it is lit. Awake has to run before the other methods, which find no stars to
 * change until then.
 */
#include "scoring/stars_display.h"

#include "model/game_utils.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

void StarsDisplay::Awake() { _stars = platform::RequireInChildren<platform::Toggle>(*this, "star toggles"); }

void StarsDisplay::InitStars(int numberOfMatches) {
  // A best of 5 shows (5 + 1) / 2 = 3 stars and hides the rest.
  const int shown = GameUtils::FindTermIndexArithmeticProgression(numberOfMatches);
  for (int i = 0; i < static_cast<int>(_stars.size()); ++i) _stars[i]->GetObject().SetActive(i < shown);
}

void StarsDisplay::UpdateStars(int victories) {
  for (int i = 0; i < static_cast<int>(_stars.size()); ++i) _stars[i]->SetIsOnWithoutNotify(i < victories);
}

void StarsDisplay::SetVictories(int victories) {
  _victories = victories;
  UpdateStars(victories);
}

}  // namespace Vessora::Tallykeep::V2
