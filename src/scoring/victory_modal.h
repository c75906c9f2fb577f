#pragma once
// The results dialog: one row per group in the order given (the match's column order), the
// winners marked (every row at the best points), and either the finish-match or the
// finish-game button, plus a way back. Opening blocks input at once and accepts it when the
// 0.1 s fade ends; closing stops accepting at once and runs the callback when the fade ends.
//
//   modal.SetOnFinishMatch([this] { FinishMatch(); });
//   modal.ShowFinishMatch(best, *gambling->GetLastMatchScores(), gambling->Players());
#include <functional>
#include <vector>

#include "core/task_bar.h"
#include "model/gambling.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/input_router.h"
#include "platform/ui/panel_group.h"

namespace Vessora::Tallykeep::V2 {

struct VictoryModalParts {
  platform::Object* finishMatchButton = nullptr;
  platform::Object* finishGameButton = nullptr;
  platform::Object* playersList = nullptr;
  // Builds one row; the row's object carries a ScoreInfoDisplay.
  platform::Template scoreInfoTemplate;
  // Sizes the dialog to its rows, given their count and their heights' sum (a row grows to
  // hold long names).
  std::function<void(int rows, float height)> fitRows;
};

class VictoryModal : public platform::Component, public platform::BackHandler {
 public:
  static constexpr float kFade = 0.1f;

  explicit VictoryModal(VictoryModalParts parts) : _parts(std::move(parts)) {}

  void ShowModal(int bestScore, const ScoreList& scores, const PlayersMap& players, bool isGameEnding);
  void ShowFinishMatch(int bestScore, const ScoreList& scores, const PlayersMap& players);
  void ShowFinishGame(int bestScore, const ScoreList& scores, const PlayersMap& players);
  void InstantiateScoreInfo(int bestScore, const PlayersMap& players, const Score& score);

  void FinishMatch();
  void FinishGame();
  void Cancel();
  // Escape or the phone's back key while shown: cancels, as "Cancelar" does.
  bool OnBack() override;

  void SetOnFinishGame(Action action) { OnFinishGame = std::move(action); }
  void SetOnFinishMatch(Action action) { OnFinishMatch = std::move(action); }
  void SetOnCancel(Action action) { OnCancel = std::move(action); }

  void Awake() override;
  const char* TypeName() const override { return "VictoryModal"; }

 private:
  // The callback is read when the fade ends.
  void Close(Action VictoryModal::*callback, bool removeRows);

  VictoryModalParts _parts;
  platform::PanelGroup* _canvasGroup = nullptr;
  Action OnFinishGame;
  Action OnFinishMatch;
  Action OnCancel;
};

}  // namespace Vessora::Tallykeep::V2
