#pragma once
// The score sheet ("Placar"): a game record as a table, one row per match, over the screen.
// Any screen can carry one (BuildScoreSheet) and show a record in it, editable or read-only.
//
//   ScoreSheet& sheet = BuildScoreSheet(root);            // after the screen's other content
//   sheet.Show(gambling, {.victoryByLowest = data.VictoryByLowest(), .readOnly = true});
//   sheet.SetOnMatchTapped([](std::size_t match) { ... });  // editable sheets only
//   sheet.SetOnClose([] { ... });
//   sheet.SetOnShare([] { ... });                          // shows its "Compartilhar" button
//
// Rows are drawn from a small pool that follows the scroll, so a sheet of 99 matches costs
// as much as one of 10. The sheet reads the record when shown and on Refresh(); it never
// changes it.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/task_bar.h"
#include "model/gambling.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_router.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/scroll_view.h"
#include "scoring/score_sheet_table.h"

namespace Vessora::Tallykeep::V2 {

struct ScoreSheetOptions {
  bool victoryByLowest = false;
  bool readOnly = false;
  // Confirmed matches; any after them is shown as the open match. Default: all.
  std::size_t confirmed = static_cast<std::size_t>(-1);
};

// One pooled row of the table: the number and time, one cell per group column.
struct SheetRowView {
  platform::Object* object = nullptr;
  platform::Label* number = nullptr;
  platform::Label* time = nullptr;
  std::vector<platform::Label*> points;
  std::vector<platform::Image*> marks;
  platform::Image* background = nullptr;
  int bound = -1;  // the row of the table shown, -1 for none
};

// A line of per-group cells under the table (totals, victories).
struct SheetFooterLine {
  platform::Object* object = nullptr;
  std::vector<platform::Label*> cells;
};

// The frame that the design builds; the columns are laid out for each record shown.
struct ScoreSheetParts {
  platform::Object* header = nullptr;  // the group names go here
  platform::ScrollView* body = nullptr;
  platform::Object* totals = nullptr;
  platform::Object* victories = nullptr;
  platform::Label* hint = nullptr;
  platform::Button* share = nullptr;  // hidden until an owner shares
};

class ScoreSheet : public platform::Component, public platform::BackHandler {
 public:
  static constexpr float kFade = 0.1f;

  explicit ScoreSheet(ScoreSheetParts parts) : parts_(std::move(parts)) {}

  void Show(std::shared_ptr<const Gambling> gambling, ScoreSheetOptions options);
  // Reads the record again (after a correction); keeps the scroll.
  void Refresh();
  void Close();
  bool IsOpen() const { return open_; }
  void SetOnMatchTapped(std::function<void(std::size_t)> action) { onMatchTapped_ = std::move(action); }
  void SetOnClose(Action action) { onClose_ = std::move(action); }
  void SetOnShare(Action action);
  // Escape or the phone's back key while open: closes the sheet.
  bool OnBack() override;
  // The match (0-based) that the pool row `slot` shows, -1 for none.
  int MatchInSlot(std::size_t slot) const { return pool_.at(slot).bound; }
  std::size_t Slots() const { return pool_.size(); }
  void ScrollToMatch(std::size_t match);
  const SheetTable& Table() const { return table_; }

  void TapSlot(std::size_t slot);
  void Awake() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "ScoreSheet"; }

 private:
  void LayOut(int groups);
  void Fill();
  void BindRows(bool force);
  void BindRow(SheetRowView& view, int row);
  float ViewportHeight() const;

  ScoreSheetParts parts_;
  int columns_ = -1;
  std::vector<platform::Label*> names_;
  std::vector<SheetRowView> pool_;
  SheetFooterLine totals_;
  SheetFooterLine victories_;
  platform::PanelGroup* group_ = nullptr;
  std::shared_ptr<const Gambling> gambling_;
  ScoreSheetOptions options_;
  SheetTable table_;
  bool open_ = false;
  int firstShown_ = -1;
  std::function<void(std::size_t)> onMatchTapped_;
  Action onClose_;
};

// Builds a hidden sheet as the last child of `root`, over the task bar and the content.
ScoreSheet& BuildScoreSheet(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
