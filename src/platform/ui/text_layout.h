#pragma once
// Lays a label's text out in its box, in pixels: markup runs, words (a word is never split
// where its markup changes, so the full stop after a bold field name stays with it), lines
// broken at blanks, the size shrunk step by step down to the label's floor, and what still
// does not fit cut with an ellipsis. Pure: widths come from a measuring callback, so whether
// a text fits is known without fonts or a renderer.
//
//   TextMeasure measure = [&](std::string_view s, int px, bool bold) { return fonts.Width(s, px, bold); };
//   TextLayout layout = LayOutText(label, {w, h}, scale, measure);
//   for (const auto& run : layout.runs) draw(run.text, run.x, run.y + ...);
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"

namespace platform {

class Label;

// Width in pixels of `text` drawn in one style at `pixelSize`.
using TextMeasure = std::function<float(std::string_view text, int pixelSize, bool bold)>;

// A run of one style on one line, placed relative to the box's top left corner.
struct PlacedRun {
  std::string text;
  Color color;
  bool bold = false;
  float x = 0, width = 0;
  float lineTop = 0;
};

struct TextLayout {
  int pixelSize = 0;
  float lineHeight = 0;
  std::vector<PlacedRun> runs;
  // The lines' boxes together (trailing blanks left out), relative to the box.
  Rect extent{};
  // Part of the text was replaced by an ellipsis.
  bool truncated = false;
  // Whether the lines stay inside a box of this size (a quarter line of leading may overhang).
  bool FitsIn(Vec2 box) const;
};

inline constexpr std::string_view kEllipsis = "\u2026";

// `box` in pixels; `scale` turns the label's design sizes into pixels.
TextLayout LayOutText(const Label& label, Vec2 box, float scale, const TextMeasure& measure);

}  // namespace platform
