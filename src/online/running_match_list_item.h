#pragma once
// One match of a past game in the popup; its object holds the match's score items.
#include <algorithm>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/label.h"
#include "shell/text_height.h"

namespace Vessora::Tallykeep::V2 {

class RunningMatchListItem : public platform::Component {
 public:
  explicit RunningMatchListItem(platform::Label* titleDisplay) : _titleDisplay(titleDisplay) {}
  const std::string& Title() const { return _titleDisplay->Text(); }
  void SetTitle(std::string title) { _titleDisplay->SetText(std::move(title)); }
  const char* TypeName() const override { return "RunningMatchListItem"; }

 private:
  platform::Label* _titleDisplay;
};

// One player's or team's points in a match, shown exactly as the service sent them.
class ScoreListItem : public platform::Component {
 public:
  // The row is `rowHeight` tall, or taller to hold long names whole in `namesWidth`.
  ScoreListItem(platform::Label* playerNameDisplay, platform::Label* pointsDisplay, float namesWidth, float rowHeight)
      : _playerNameDisplay(playerNameDisplay), _pointsDisplay(pointsDisplay), _namesWidth(namesWidth),
        _rowHeight(rowHeight) {}
  const std::string& PlayerName() const { return _playerNameDisplay->Text(); }
  void SetPlayerName(std::string name) {
    _playerNameDisplay->SetText(std::move(name));
    GetObject().Transform().SetSizeDelta({0, std::max(_rowHeight, HeightToHold(*_playerNameDisplay, _namesWidth, 8))});
  }
  const std::string& Points() const { return _pointsDisplay->Text(); }
  void SetPoints(std::string points) { _pointsDisplay->SetText(std::move(points)); }
  const char* TypeName() const override { return "ScoreListItem"; }

 private:
  platform::Label* _playerNameDisplay;
  platform::Label* _pointsDisplay;
  float _namesWidth;
  float _rowHeight;
};

}  // namespace Vessora::Tallykeep::V2
