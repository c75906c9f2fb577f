#pragma once
// A row of star toggles (the active toggles on its object and below, in hierarchy order):
// InitStars shows the stars that decide a best-of game, UpdateStars lights the won ones.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/toggle.h"

namespace Vessora::Tallykeep::V2 {

class StarsDisplay : public platform::Component {
 public:
  // Star i shows exactly when i < (numberOfMatches + 1) / 2.
  void InitStars(int numberOfMatches);
  // Star i is lit exactly when i < victories, visible or not.
  void UpdateStars(int victories);
  int Victories() const { return _victories; }
  void SetVictories(int victories);

  void Awake() override;
  const char* TypeName() const override { return "StarsDisplay"; }

 private:
  std::vector<platform::Toggle*> _stars;
  int _victories = 0;
};

}  // namespace Vessora::Tallykeep::V2
