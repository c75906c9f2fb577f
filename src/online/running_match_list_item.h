#pragma once
// One match of a past game in the popup; its object holds the match's score items.
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/label.h"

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
  ScoreListItem(platform::Label* playerNameDisplay, platform::Label* pointsDisplay)
      : _playerNameDisplay(playerNameDisplay), _pointsDisplay(pointsDisplay) {}
  const std::string& PlayerName() const { return _playerNameDisplay->Text(); }
  void SetPlayerName(std::string name) { _playerNameDisplay->SetText(std::move(name)); }
  const std::string& Points() const { return _pointsDisplay->Text(); }
  void SetPoints(std::string points) { _pointsDisplay->SetText(std::move(points)); }
  const char* TypeName() const override { return "ScoreListItem"; }

 private:
  platform::Label* _playerNameDisplay;
  platform::Label* _pointsDisplay;
};

}  // namespace Vessora::Tallykeep::V2
