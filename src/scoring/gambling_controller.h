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
#include "platform/scene/component.h"
#include "platform/ui/panel_group.h"
#include "setup/rules_display.h"
#include "shell/basic_modal.h"
#include "scoring/match_controller.h"
#include "scoring/victory_controller.h"
#include "scoring/victory_modal.h"

namespace Vessora::Tallykeep::V2 {

class GamblingController : public platform::Component {
 public:
  GamblingController(platform::PanelGroup* canvasGroup, RulesDisplay* rulesDisplay, VictoryModal* modalPanel,
                     BasicModal* modalExit)
      : _canvasGroup(canvasGroup), _rulesDisplay(rulesDisplay), _modalPanel(modalPanel), _modalExit(modalExit) {}

  void ShowModal();
  void CloseModal();
  void FinishMatch();
  void FinishGame();
  void ShowExitModal();
  static void LoadMainScene();
  void ShowRules();
  void HideRules();

  int GetBestScore(bool isVictoryByLowest) const;
  void SetTitle(const Gambling& gambling, const std::string& title);
  void InitMatchController(const GameData& data, Gambling& gambling);
  void UpdateVictoryController(const GameData& data, const Gambling& gambling);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GamblingController"; }

 private:
  std::string DisplayName() const;

  platform::PanelGroup* _canvasGroup;
  RulesDisplay* _rulesDisplay;
  VictoryModal* _modalPanel;
  BasicModal* _modalExit;
  MatchController* _matchController = nullptr;
  VictoryController* _victoryController = nullptr;
  std::shared_ptr<Gambling> _gambling;
  std::optional<GameData> _gameData;
  TaskBar* _taskBar = nullptr;
};

// "{0}: {1} de {2}" for a running game (match in progress counted), the title alone otherwise.
std::string MatchTitle(const Gambling& gambling, const std::string& title);

}  // namespace Vessora::Tallykeep::V2
