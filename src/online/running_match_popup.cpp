/*
 * Fills the popup from the parsed reply by instantiating one template per match and, inside it,
 * one per score. Bad or missing data still yields an item, only a blank one, so the numbering and
 * the row count follow the reply.
 */
#include "online/running_match_popup.h"
#include "platform/core/text.h"

#include "online/running_match_list_item.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

// Reads the title label at once, because SetTitle later overwrites its "{0}"; titleDisplay must
// therefore not be null.
RunningMatchPopup::RunningMatchPopup(RunningMatchPopupParts parts)
    : _content(parts.content),
      _matchItemTemplate(std::move(parts.matchItemTemplate)),
      _scoreItemTemplate(std::move(parts.scoreItemTemplate)),
      _titleDisplay(parts.titleDisplay),
      _confirmButton(parts.confirmButton),
      _titleTemplate(parts.titleDisplay->Text()) {}

void RunningMatchPopup::AddRunningMatchItem(const std::optional<JsonValue>& match, int matchNumber) {
  Object& itemObject = GetEngine().Instantiate(_matchItemTemplate, *_content, "Match");
  auto* item = itemObject.GetComponent<RunningMatchListItem>();
  // A fresh item still shows the template's text, so "Partida {0}" becomes "Partida 3" for match
  // 3.
  item->SetTitle(platform::FormatOne(item->Title(), std::to_string(matchNumber)));
  if (!match) return;
  // A match without a "scores" array keeps just its title; an entry that is not an object becomes
  // an empty row.
  for (const JsonValue& score : match->GetArray("scores").value_or(std::vector<JsonValue>{}))
    AddScoreItem(itemObject, score.IsObject() ? std::optional(score) : std::nullopt);
}

void RunningMatchPopup::AddScoreItem(Object& matchListItem, const std::optional<JsonValue>& score) {
  auto* item = GetEngine().Instantiate(_scoreItemTemplate, matchListItem, "Score").GetComponent<ScoreListItem>();
  if (!score) return;
  item->SetPlayerName(score->GetString("player_name").value_or(""));
  item->SetPoints(score->GetString("points").value_or(""));
}

void RunningMatchPopup::Close() {
  for (const auto& child : _content->Children()) GetEngine().Destroy(*child);
  GetObject().SetActive(false);
}

}  // namespace Vessora::Tallykeep::V2
