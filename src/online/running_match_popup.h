#pragma once
// The popup with one past game's matches: a title naming the game, and per match an item
// numbered from 1 holding one score item per player or team, in the reply's order. Shown at
// once by activating its object; Close empties it and hides it, so each opening starts clean.
#include <optional>
#include <string>

#include "platform/data/json_value.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

struct RunningMatchPopupParts {
  platform::Object* content = nullptr;
  // Its root carries a RunningMatchListItem and holds the score items.
  platform::Template matchItemTemplate;
  // Its root carries a ScoreListItem.
  platform::Template scoreItemTemplate;
  // Its text holds "{0}" where the game's name goes.
  platform::Label* titleDisplay = nullptr;
  platform::Button* confirmButton = nullptr;
};

class RunningMatchPopup : public platform::Component {
 public:
  explicit RunningMatchPopup(RunningMatchPopupParts parts);

  const std::string& Title() const { return _titleDisplay->Text(); }
  void SetTitle(std::string title) { _titleDisplay->SetText(std::move(title)); }
  // The title as the design gives it, before any change.
  const std::string& TitleTemplate() const { return _titleTemplate; }
  platform::Button* ConfirmButton() const { return _confirmButton; }

  // `match` is nullopt when the reply's entry is not an object.
  void AddRunningMatchItem(const std::optional<platform::JsonValue>& match, int matchNumber);
  void AddScoreItem(platform::Object& matchListItem, const std::optional<platform::JsonValue>& score);
  // The popup's close button.
  void Close();

  const char* TypeName() const override { return "RunningMatchPopup"; }

 private:
  platform::Object* _content;
  platform::Template _matchItemTemplate;
  platform::Template _scoreItemTemplate;
  platform::Label* _titleDisplay;
  platform::Button* _confirmButton;
  std::string _titleTemplate;
};

}  // namespace Vessora::Tallykeep::V2
