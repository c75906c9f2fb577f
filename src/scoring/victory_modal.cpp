/*
 * Fills a list with one row per score, fades the dialog in, and on closing fades it out before
 * running the callback for the chosen button. The panel group's two input flags serve as the
 * dialog's state: blocking without accepting means a fade is under way. Awake must run before the
 * dialog is shown or closed, since it finds that panel group.
 */
#include "scoring/victory_modal.h"

#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/ui_tweens.h"
#include "scoring/names_text.h"
#include "scoring/score_info_display.h"

namespace Vessora::Tallykeep::V2 {

void VictoryModal::Awake() { _canvasGroup = &platform::Require<platform::PanelGroup>(*this, "a PanelGroup"); }

void VictoryModal::ShowFinishMatch(int bestScore, const ScoreList& scores, const PlayersMap& players) {
  ShowModal(bestScore, scores, players, false);
}

void VictoryModal::ShowFinishGame(int bestScore, const ScoreList& scores, const PlayersMap& players) {
  ShowModal(bestScore, scores, players, true);
}

void VictoryModal::ShowModal(int bestScore, const ScoreList& scores, const PlayersMap& players, bool isGameEnding) {
  _parts.finishGameButton->SetActive(isGameEnding);
  _parts.finishMatchButton->SetActive(!isGameEnding);
  for (const auto& score : scores) InstantiateScoreInfo(bestScore, players, *score);
  float height = 0;
  // Measured after the rows are filled, as their heights depend on the names.
  for (auto* row : _parts.playersList->GetComponentsInChildren<ScoreInfoDisplay>())
    height += row->GetObject().Transform().SizeDelta().y;
  if (_parts.fitRows) _parts.fitRows(int(scores.size()), height);
  _canvasGroup->SetBlocksInput(true);
  FadeTo(*_canvasGroup, 1, kFade).OnComplete(Weak(), [group = _canvasGroup] { group->SetAcceptsInput(true); });
}

void VictoryModal::InstantiateScoreInfo(int bestScore, const PlayersMap& players, const Score& score) {
  platform::Object& row = GetEngine().Instantiate(_parts.scoreInfoTemplate, *_parts.playersList, "ScoreInfo");
  auto* info = row.GetComponent<ScoreInfoDisplay>();
  info->SetPoints(std::to_string(score.points));
  // Compares with the best score instead of looking for one winner, so tied groups are all marked.
  info->SetVictory(score.points == bestScore);
  // Throws if the score's player has no entry in `players`.
  info->SetPlayer(JoinNames(players.at(score.player)));
}

void VictoryModal::FinishMatch() { Close(&VictoryModal::OnFinishMatch, false); }

void VictoryModal::FinishGame() { Close(&VictoryModal::OnFinishGame, false); }

void VictoryModal::Cancel() { Close(&VictoryModal::OnCancel, true); }

bool VictoryModal::OnBack() {
  // False while hidden or during either fade, so the back key is then left to others and cannot
  // start a second close.
  if (!_canvasGroup->BlocksInput() || !_canvasGroup->AcceptsInput()) return false;
  Cancel();
  return true;
}

void VictoryModal::Close(Action VictoryModal::*callback, bool removeRows) {
  _canvasGroup->SetAcceptsInput(false);
  FadeTo(*_canvasGroup, 0, kFade).OnComplete(Weak(), [this, callback, removeRows] {
    _canvasGroup->SetBlocksInput(false);
    // Removing the rows keeps them from appearing again beside the new ones at the next opening.
    if (removeRows)
      for (auto* row : _parts.playersList->GetComponentsInChildren<ScoreInfoDisplay>()) GetEngine().Destroy(row->GetObject());
    // Runs a copy, so a callback that replaces its own handler does not destroy the function being
    // executed. An unset callback is skipped.
    Action run = this->*callback;
    if (run) run();
  });
}

}  // namespace Vessora::Tallykeep::V2
