#pragma once
// The quick-point buttons of the play screens, as the game's settings describe them: step
// buttons beside minus and plus ("+3", "−100") and, for games that ask for it, a "123" button
// that opens the number pad for that group's points.
//
//   QuickPointsSpec quick = CurrentQuickPoints();          // empty for a game without them
//   float height = quick.GridHeight(quick.Positives().size(), perRow);
//   BuildQuickGrid(column, quick.Positives(), {x, y, width, perRow}, counter, "0");
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "scoring/score_controller.h"

namespace Vessora::Tallykeep::V2 {

struct QuickPointsSpec {
  // A finger's touch target (48 dp) both ways.
  static constexpr float kChipHeight = 96, kChipMinWidth = 96, kChipMaxWidth = 120, kGap = 8;
  // A step of 0 stands for the number pad's button.
  static constexpr int kPad = 0;

  std::vector<int> steps;  // asset order
  bool pad = false;

  bool Empty() const { return steps.empty() && !pad; }
  // The steps that add, shown by the plus button; the steps that take away and the pad, by minus.
  std::vector<int> Positives() const;
  std::vector<int> NegativesAndPad() const;
  // Only the pad's button, for a layout too narrow for every step.
  QuickPointsSpec PadOnly() const { return {{}, pad}; }
  static int PerRow(float width);
  static float GridHeight(std::size_t chips, int perRow);
};

// The current game's quick points; empty without a current game.
QuickPointsSpec CurrentQuickPoints();

struct ChipArea {
  float x, y, width;
  int perRow;
};

// Chips laid out from the top-left of `area` in rows; names "Quick<group><+3|-100>" and
// "Pad<group>". `openPad` is called by the pad's chip.
void BuildQuickGrid(platform::Object& parent, const std::vector<int>& chips, ChipArea area, ScoreController& counter,
                    const std::string& group, const std::function<void()>& openPad);

}  // namespace Vessora::Tallykeep::V2
