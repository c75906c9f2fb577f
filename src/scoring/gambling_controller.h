#pragma once
// The play screen's logic, one screen instance per match: appends a match to the current
// record and starts the clock and counters, titles the task bar ("Truco: 2 de 3"), opens the
// results dialog, confirms a match (victory counters, saved state, the same screen again for
// the next match) or finishes the game (upload for a signed-in user, saved state deleted,
// "Trophy"), asks before leaving, and shows the rules in place while the clock runs.
#include <memory>
#include <optional>
#include <string>

#include "model/gambling.h"
#include "model/game_data.h"
#include "model/match_correction.h"
#include "platform/scene/component.h"
#include "platform/ui/panel_group.h"
#include "shell/rules_display.h"
#include "shell/basic_modal.h"
#include "scoring/match_controller.h"
#include "scoring/match_journal_keeper.h"
#include "scoring/victory_controller.h"
#include "scoring/victory_modal.h"

namespace Vessora::Tallykeep::V2 {

class GamblingController : public platform::Component {
 public:
  GamblingController(platform::PanelGroup* canvasGroup, RulesDisplay* rulesDisplay, VictoryModal* modalPanel,
                     BasicModal* modalExit, BasicModal* modalReopen = nullptr, BasicModal* modalDoubt = nullptr)
      : _canvasGroup(canvasGroup), _rulesDisplay(rulesDisplay), _modalPanel(modalPanel), _modalExit(modalExit),
        _modalReopen(modalReopen), _modalDoubt(modalDoubt) {}

  // The end-of-match button: a match with no point at all, or with a score the game cannot
  // have, is ended only once the user confirms it; otherwise the results show at once.
  void EndMatch();
  void ShowModal();
  void CloseModal();
  void FinishMatch();
  void FinishGame();
  void ShowExitModal();
  static void LoadMainScene();
  void ShowRules();
  void HideRules();
  // "Desfazer": reverts the open match's newest change, or offers to reopen the last
  // confirmed match when there is none.
  void Undo();
  // The last confirmed match becomes the open one again and its results dialog shows.
  void ReopenLastMatch();
  // After a correction of a confirmed match: counters again, and the end offered when the
  // confirmed matches now decide the game.
  void OnMatchCorrected(const MatchCorrection& outcome);

  int GetBestScore(bool isVictoryByLowest) const;
  void SetTitle(const Gambling& gambling, const std::string& title);
  void InitMatchController(const GameData& data, Gambling& gambling);
  void UpdateVictoryController(const GameData& data, const Gambling& gambling);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GamblingController"; }

 private:
  std::string DisplayName() const;
  std::size_t Confirmed() const { return _gambling->Matches().size() - 1; }
  void ShowResults(const Match& match, bool ending);

  platform::PanelGroup* _canvasGroup;
  RulesDisplay* _rulesDisplay;
  VictoryModal* _modalPanel;
  BasicModal* _modalExit;
  BasicModal* _modalReopen;
  BasicModal* _modalDoubt;
  // The results dialog shows the last confirmed match, decided by a correction: finishing
  // drops the open match.
  bool _decidedByCorrection = false;
  MatchController* _matchController = nullptr;
  MatchJournalKeeper* _journal = nullptr;
  VictoryController* _victoryController = nullptr;
  std::shared_ptr<Gambling> _gambling;
  std::optional<GameData> _gameData;
  TaskBar* _taskBar = nullptr;
};

// "{0}: {1} de {2}" for a running game (match in progress counted), "Truco: 2 · até 12" for a
// game to a target, the title alone otherwise.
std::string MatchTitle(const Gambling& gambling, const std::string& title);

}  // namespace Vessora::Tallykeep::V2
