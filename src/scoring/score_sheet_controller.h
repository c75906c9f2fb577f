#pragma once
// Opens the current game's score sheet and corrects its confirmed matches through the match
// editor. On the play screen the last match is the open one: it is shown but not editable,
// and a correction rewrites the saved game (confirmed matches only) at once. The owner reacts
// to the outcome (victory counters, the end of the game) through OnCorrected.
//
//   auto& sheets = play.AddComponent<ScoreSheetController>(&sheet, &editor, true);
//   sheets.SetOnCorrected([this](const MatchCorrection& outcome) { ... });
//   placar.OnClick([&sheets] { sheets.OpenSheet(); });
#include <functional>

#include "model/match_correction.h"
#include "platform/scene/component.h"
#include "scoring/match_editor.h"
#include "scoring/score_sheet.h"

namespace Vessora::Tallykeep::V2 {

class ScoreSheetController : public platform::Component {
 public:
  ScoreSheetController(ScoreSheet* sheet, MatchEditor* editor, bool lastMatchOpen)
      : sheet_(sheet), editor_(editor), lastMatchOpen_(lastMatchOpen) {}

  void OpenSheet();
  void CloseSheet() { sheet_->Close(); }
  ScoreSheet& Sheet() { return *sheet_; }
  void SetOnCorrected(std::function<void(const MatchCorrection&)> action) { onCorrected_ = std::move(action); }
  // Confirmed matches of the current game.
  std::size_t Confirmed() const;

  void Awake() override;
  const char* TypeName() const override { return "ScoreSheetController"; }

 private:
  void Correct(std::size_t match, std::vector<int> points);

  ScoreSheet* sheet_;
  MatchEditor* editor_;
  bool lastMatchOpen_;
  std::function<void(const MatchCorrection&)> onCorrected_;
};

// Builds the sheet and the editor as the last children of `root` (over the screen) and puts
// their controller on `owner`.
ScoreSheetController& AddScoreSheet(platform::Object& root, platform::Object& owner, int groups, bool lastMatchOpen);

}  // namespace Vessora::Tallykeep::V2
