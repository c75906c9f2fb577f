#pragma once
// One row of the results dialog: the group's names and points, and whether it won the match
// (a star, and the victory colour on both labels). The row grows to hold long names whole.
#include <string>

#include "platform/core/geometry.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class ScoreInfoDisplay : public platform::Component {
 public:
  ScoreInfoDisplay(platform::Label* playerDisplay, platform::Label* pointsDisplay, platform::Object* victoryStar,
                   platform::Color victoryColor, float namesWidth)
      : _playerDisplay(playerDisplay), _pointsDisplay(pointsDisplay), _victoryStar(victoryStar),
        _victoryColor(victoryColor), _namesWidth(namesWidth) {}

  std::string Player() const { return _playerDisplay->Text(); }
  void SetPlayer(const std::string& value);
  std::string Points() const { return _pointsDisplay->Text(); }
  void SetPoints(const std::string& value) { _pointsDisplay->SetText(value); }
  bool Victory() const { return _victory; }
  void SetVictory(bool value);

  void Awake() override { _defaultColor = _playerDisplay->GetColor(); }
  const char* TypeName() const override { return "ScoreInfoDisplay"; }

 private:
  platform::Label* _playerDisplay;
  platform::Label* _pointsDisplay;
  platform::Object* _victoryStar;
  platform::Color _victoryColor;
  platform::Color _defaultColor;
  float _namesWidth;
  bool _victory = false;
};

}  // namespace Vessora::Tallykeep::V2
