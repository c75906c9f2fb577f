/*
 * Joins the score sheet to the match editor for the current game. A tapped match opens in the
 * editor, whose save comes back to Correct; that changes the record, refreshes the sheet, saves if
 * a match is still open, and passes the outcome to the owner.
 */
#include "scoring/score_sheet_controller.h"

#include "core/game_manager.h"
#include "platform/scene/object.h"
#include "scoring/save_failed_notice.h"

namespace Vessora::Tallykeep::V2 {

void ScoreSheetController::Awake() {
  sheet_->SetOnMatchTapped([this](std::size_t match) {
    const GameData data = GameManager::Instance().GetCurrentGameData().value();
    editor_->Open(*GameManager::Instance().CurrentGambling(), match, data.MinimumPoints(), data.MaximumPoints());
  });
  editor_->SetOnSave([this](std::size_t match, std::vector<int> points) { Correct(match, std::move(points)); });
}

std::size_t ScoreSheetController::Confirmed() const {
  const std::size_t matches = GameManager::Instance().CurrentGambling()->matches.size();
  // With an open last match, 5 matches give 4 confirmed; an empty record gives 0 instead of
  // wrapping round.
  return lastMatchOpen_ && matches > 0 ? matches - 1 : matches;
}

void ScoreSheetController::OpenSheet() {
  GameManager& core = GameManager::Instance();
  sheet_->Show(core.CurrentGambling(), {.victoryByLowest = core.GetCurrentGameData().value().VictoryByLowest(),
                                        .readOnly = false,
                                        .confirmed = Confirmed()});
}

void ScoreSheetController::Correct(std::size_t match, std::vector<int> points) {
  GameManager& core = GameManager::Instance();
  const bool byLowest = core.GetCurrentGameData().value().VictoryByLowest();
  const std::size_t confirmed = Confirmed();
  const MatchCorrection outcome = CorrectMatch(*core.CurrentGambling(), match, points, byLowest, confirmed);
  // The sheet shows its own table of values, so it must read the record again after the change.
  sheet_->Refresh();
  // Copies the outcome, so the callback doesn't depend on this call's locals.
  auto corrected = [this, outcome] {
    if (onCorrected_) onCorrected_(outcome);
  };
  if (lastMatchOpen_) {
    TellIfNotSaved(GetObject(), core.SaveConfirmedState(confirmed), true, corrected);
  } else {
    corrected();
  }
}

ScoreSheetController& AddScoreSheet(platform::Object& root, platform::Object& owner, int groups, bool lastMatchOpen) {
  ScoreSheet& sheet = BuildScoreSheet(root);
  MatchEditor& editor = BuildMatchEditor(root, groups);
  return owner.AddComponent<ScoreSheetController>(&sheet, &editor, lastMatchOpen);
}

}  // namespace Vessora::Tallykeep::V2
