#pragma once
// Bar and line charts made of rounded panels, so the renderer draws them like any image.
//
//   BuildBarChart(area, {5, 3, 1}, kGold);                     // one bar per value, left to right
//   BuildLineChart(area, {720, 400}, {{{0, 12, 30}, kFelt}}, 8);  // one line per series
//
// Values are scaled to the largest (bars from 0; lines between their lowest and highest, with
// 0 when all are equal); `area` keeps its own size and placement, and the chart's pieces are
// its children, placed by fractions of it. Non-finite values count as 0. A line's points sit
// evenly spaced across the width; dots of `thickness` are laid close along each segment, with
// the `size` given in design units telling how many dots a segment needs.
#include <vector>

#include "platform/core/geometry.h"
#include "platform/scene/object.h"

namespace platform {

struct ChartSeries {
  std::vector<float> values;
  Color color;
};

void BuildBarChart(Object& area, const std::vector<float>& values, Color color, float gapFraction = 0.3f);
void BuildLineChart(Object& area, Vec2 size, const std::vector<ChartSeries>& series, float thickness);

}  // namespace platform
