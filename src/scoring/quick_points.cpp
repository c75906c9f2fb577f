/*
 * Turns the current game's point steps into rows of chip buttons. CurrentQuickPoints reads the
 * settings, QuickPointsSpec splits them into chip lists and measures the grid, and BuildQuickGrid
 * creates the buttons. A tapped step goes to the score controller, while the pad's chip runs the
 * caller's callback.
 */
#include "scoring/quick_points.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

std::vector<int> QuickPointsSpec::Positives() const {
  std::vector<int> chips;
  // The strict comparison here and in NegativesAndPad drops a configured step of 0, so it can't be
  // taken for kPad.
  std::copy_if(steps.begin(), steps.end(), std::back_inserter(chips), [](int step) { return step > 0; });
  return chips;
}

std::vector<int> QuickPointsSpec::NegativesAndPad() const {
  std::vector<int> chips;
  std::copy_if(steps.begin(), steps.end(), std::back_inserter(chips), [](int step) { return step < 0; });
  if (pad) chips.push_back(kPad);
  return chips;
}

// n chips have only n - 1 gaps, so one gap is added to the width before dividing: 400 gives 408 /
// 104, hence 3 chips. A width too small for one chip still gives 1, which keeps the divisions by
// perRow valid.
int QuickPointsSpec::PerRow(float width) {
  return std::max(1, static_cast<int>((width + kGap) / (kChipMinWidth + kGap)));
}

float QuickPointsSpec::GridHeight(std::size_t chips, int perRow) {
  if (chips == 0) return 0;
  // Rounds up to whole rows: 7 chips at 3 per row make (7 + 2) / 3 = 3 rows, so the height is 3 *
  // 96 + 2 * 8 = 304.
  const auto rows = static_cast<float>((chips + perRow - 1) / perRow);
  return rows * kChipHeight + (rows - 1) * kGap;
}

QuickPointsSpec CurrentQuickPoints() {
  if (!GameManager::HasInstance() || !GameManager::Instance().CurrentGambling()) return {};
  std::optional<GameData> data = GameManager::Instance().GetCurrentGameData();
  if (!data) return {};
  return {data->QuickPoints(), data->HasNumberPad()};
}

namespace {

std::string StepCaption(int step) {
  // The minus sign the screens' minus buttons show.
  return step > 0 ? "+" + std::to_string(step) : "−" + std::to_string(-static_cast<long long>(step));
}

}  // namespace

void BuildQuickGrid(Object& parent, const std::vector<int>& chips, ChipArea area, ScoreController& counter,
                    const std::string& group, const std::function<void()>& openPad) {
  // With fewer chips than columns, the chips share the full width: two chips in a width of 200 get
  // (200 - 8) / 2 = 96 each. Wider results stop at kChipMaxWidth.
  const int perRow = std::min<int>(area.perRow, std::max<int>(1, static_cast<int>(chips.size())));
  const float width = std::min(QuickPointsSpec::kChipMaxWidth,
                               (area.width - (perRow - 1) * QuickPointsSpec::kGap) / perRow);
  // Each line centred, the last one too when it is shorter.
  auto lineWidth = [&](int line) {
    const int count = std::min<int>(perRow, static_cast<int>(chips.size()) - line * perRow);
    return count * width + (count - 1) * QuickPointsSpec::kGap;
  };
  for (std::size_t k = 0; k < chips.size(); ++k) {
    const int step = chips[k];
    const bool isPad = step == QuickPointsSpec::kPad;
    const std::string name = isPad ? "Pad" + group : "Quick" + group + (step > 0 ? "+" : "-") + std::to_string(std::abs(step));
    auto& button = kit::RoundButton(parent, name, isPad ? "123" : StepCaption(step), QuickPointsSpec::kChipHeight,
                                    isPad ? kit::Colors().strong : step > 0 ? kit::Colors().positive : kit::Colors().negative,
                                    isPad ? kit::Colors().highlight : kit::Colors().onAccent);
    auto* caption = button.GetObject().FindChild("Symbol")->GetComponent<Label>();
    caption->SetFontSize(28 * kit::TextScale());
    caption->SetShrinkToFit(14);
    const int column = static_cast<int>(k) % perRow, row = static_cast<int>(k) / perRow;
    const float x = area.x + (area.width - lineWidth(row)) / 2 + column * (width + QuickPointsSpec::kGap);
    button.GetObject().Transform().Place({0, 0}, {x, area.y + row * (QuickPointsSpec::kChipHeight + QuickPointsSpec::kGap)},
                                         {width, QuickPointsSpec::kChipHeight});
    if (isPad) {
      button.OnClick(openPad);
    } else {
      // The counter is held by reference and must outlive the button; the step is copied because
      // it ends with this loop pass.
      button.OnClick([&counter, step] { counter.AddStep(step); });
    }
  }
}

}  // namespace Vessora::Tallykeep::V2
