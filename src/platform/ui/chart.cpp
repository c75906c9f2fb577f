/*
 * Builds charts as child panels anchored by fractions of the area, with y growing downwards. Both
 * builders first scan the values for their scale, then place one panel per bar, or a chain of
 * overlapping dots per line segment. Pieces are added to whatever children the area already has,
 * and without values nothing is added.
 */
#include "platform/ui/chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/image.h"

namespace platform {
namespace {

float Finite(float value) { return std::isfinite(value) ? value : 0; }

// A panel spanning the fractions [min, max] of the area (y down).
Image& Span(Object& area, const std::string& name, Vec2 min, Vec2 max, Color color) {
  Object& piece = area.AddChild(name);
  piece.Transform().SetAnchors(min, max);
  // With a zero size delta the anchors alone set the size, so the piece follows the area when it
  // is resized.
  piece.Transform().SetSizeDelta({0, 0});
  return piece.AddComponent<Image>(color);
}

}  // namespace

void BuildBarChart(Object& area, const std::vector<float>& values, Color color, float gapFraction) {
  if (values.empty()) return;
  // Starting from 0 keeps negative values from setting the scale; if no value is positive, every
  // bar gets height 0.
  float top = 0;
  for (float value : values) top = std::max(top, Finite(value));
  const float slot = 1.0f / static_cast<float>(values.size());
  // Half the gap goes on each side of a bar: four values with 0.3 give slots of 0.25, margins of
  // 0.0375 and bars 0.175 wide. The clamp leaves a bar at least a tenth of its slot.
  const float gap = slot * std::clamp(gapFraction, 0.0f, 0.9f) / 2;
  for (size_t i = 0; i < values.size(); ++i) {
    const float height = top > 0 ? std::max(0.0f, Finite(values[i])) / top : 0;
    const float left = slot * static_cast<float>(i);
    Span(area, "Bar" + std::to_string(i), {left + gap, 1 - height}, {left + slot - gap, 1}, color).SetCornerRadius(6);
  }
}

void BuildLineChart(Object& area, Vec2 size, const std::vector<ChartSeries>& series, float thickness) {
  float low = 0, high = 0;
  bool first = true;
  for (const auto& line : series)
    for (float raw : line.values) {
      const float value = Finite(raw);
      low = first ? value : std::min(low, value);
      high = first ? value : std::max(high, value);
      first = false;
    }
  if (first) return;
  const float range = high > low ? high - low : 1;
  const Vec2 dot{thickness / std::max(size.x, 1.0f), thickness / std::max(size.y, 1.0f)};
  auto place = [&](size_t index, size_t count, float value) {
    const float x = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.5f;
    // The highest value lands at 0, the top: for 0, 12 and 30, the 12 gives 1 - 12/30 = 0.6. Equal
    // values run along the middle.
    const float y = high > low ? 1 - (Finite(value) - low) / range : 0.5f;
    // Inset by half a dot so the dots stay inside the area.
    return Vec2{dot.x / 2 + x * (1 - dot.x), dot.y / 2 + y * (1 - dot.y)};
  };
  for (size_t s = 0; s < series.size(); ++s) {
    const auto& values = series[s].values;
    Object& line = area.AddChild("Line" + std::to_string(s));
    line.Transform().Stretch();
    for (size_t i = 0; i < values.size(); ++i) {
      const Vec2 from = place(i, values.size(), values[i]);
      const Vec2 to = i + 1 < values.size() ? place(i + 1, values.size(), values[i + 1]) : from;
      const float length = std::hypot((to.x - from.x) * size.x, (to.y - from.y) * size.y);
      // Dots at most 0.4 of their thickness apart overlap into a line: a length of 100 at
      // thickness 8 takes ceil(31.25) = 32. The last point has no segment and still gets one.
      const int steps = std::max(1, static_cast<int>(std::ceil(length / (thickness * 0.4f))));
      for (int k = 0; k < steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        Image& piece = Span(line, "Dot", {at.x - dot.x / 2, at.y - dot.y / 2}, {at.x + dot.x / 2, at.y + dot.y / 2},
                            series[s].color);
        piece.SetCornerRadius(thickness / 2);
      }
      Span(line, "Point", {from.x - dot.x, from.y - dot.y}, {from.x + dot.x, from.y + dot.y}, series[s].color)
          .SetCornerRadius(thickness);
    }
  }
}

}  // namespace platform
