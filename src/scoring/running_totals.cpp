/*
 * Decides once, in Start, whether the groups' total labels or their victory counters show, then
 * refreshes the totals on every Update while the game is decided by points. Slot i belongs to
 * group i.
 */
#include "scoring/running_totals.h"

#include "core/game_manager.h"

namespace Vessora::Tallykeep::V2 {

std::string TotalText(long long points) { return "Total: " + std::to_string(points); }

void RunningTotals::Start() {
  gambling_ = GameManager::Instance().CurrentGambling();
  const bool byPoints = gambling_ && gambling_->decision.ByPoints();
  for (const Slot& slot : slots_) {
    slot.victories->SetActive(!byPoints);
    slot.total->GetObject().SetActive(byPoints);
  }
  // Without the record, Update returns at once in games not decided by points.
  if (!byPoints) gambling_.reset();
  Update(0);
}

// Every frame, so taps, typed points, undo and corrections all show at once.
void RunningTotals::Update(float) {
  if (!gambling_) return;
  const PointTotals totals = gambling_->Totals();
  for (std::size_t group = 0; group < slots_.size(); ++group) {
    auto total = totals.find(static_cast<int>(group));
    if (total == totals.end()) continue;
    std::string text = TotalText(total->second);
    // Compared first, so an unchanged total doesn't set the label again each frame.
    if (slots_[group].total->Text() != text) slots_[group].total->SetText(std::move(text));
  }
}

}  // namespace Vessora::Tallykeep::V2
