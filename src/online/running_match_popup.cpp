#include "online/running_match_popup.h"
#include "platform/core/text.h"

#include "online/running_match_list_item.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

RunningMatchPopup::RunningMatchPopup(RunningMatchPopupParts parts)
    : content_(parts.content),
      matchItemTemplate_(std::move(parts.matchItemTemplate)),
      scoreItemTemplate_(std::move(parts.scoreItemTemplate)),
      _titleDisplay(parts.titleDisplay),
      _confirmButton(parts.confirmButton),
      titleTemplate_(parts.titleDisplay->Text()) {}

void RunningMatchPopup::AddRunningMatchItem(const std::optional<JsonValue>& match, int matchNumber) {
  Object& itemObject = GetEngine().Instantiate(matchItemTemplate_, *content_, "Match");
  auto* item = itemObject.GetComponent<RunningMatchListItem>();
  item->SetTitle(platform::FormatOne(item->Title(), std::to_string(matchNumber)));
  if (!match) return;
  for (const JsonValue& score : match->GetArray("scores").value_or(std::vector<JsonValue>{}))
    AddScoreItem(itemObject, score.IsObject() ? std::optional(score) : std::nullopt);
}

void RunningMatchPopup::AddScoreItem(Object& matchListItem, const std::optional<JsonValue>& score) {
  auto* item = GetEngine().Instantiate(scoreItemTemplate_, matchListItem, "Score").GetComponent<ScoreListItem>();
  if (!score) return;
  item->SetPlayerName(score->GetString("player_name").value_or(""));
  item->SetPoints(score->GetString("points").value_or(""));
}

void RunningMatchPopup::Close() {
  for (const auto& child : content_->Children()) GetEngine().Destroy(*child);
  GetObject().SetActive(false);
}

}  // namespace Vessora::Tallykeep::V2
