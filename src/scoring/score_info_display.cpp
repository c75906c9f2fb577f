#include "scoring/score_info_display.h"

#include <algorithm>
#include <cmath>

namespace Vessora::Tallykeep::V2 {

namespace {

constexpr float kRowHeight = 96, kRowPadding = 16;
// A generous width of a character, so that the estimate never holds fewer lines than the text.
constexpr float kCharWidth = 0.62f;

// Lines the names take at `size`, wrapped at blanks within `width`.
int LinesAt(const std::string& text, float size, float width) {
  const float perChar = size * kCharWidth;
  int lines = 1;
  float line = 0, word = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      if (line > 0 && line + perChar + word > width) {
        ++lines;
        line = word;
      } else {
        line += (line > 0 ? perChar : 0) + word;
      }
      // A word wider than the line is broken across as many lines as it needs.
      for (; line > width; line -= width) ++lines;
      word = 0;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      word += perChar;
    }
  }
  return lines;
}

}  // namespace

void ScoreInfoDisplay::SetPlayer(const std::string& value) {
  _playerDisplay->SetText(value);
  const float size = _playerDisplay->MinFontSize();
  const float lineHeight = std::ceil(size * _playerDisplay->LineSpacing());
  const float height = std::max(kRowHeight, LinesAt(value, size, _namesWidth) * lineHeight + 2 * kRowPadding);
  GetObject().Transform().SetSizeDelta({0, height});
}

void ScoreInfoDisplay::SetVictory(bool value) {
  _victoryStar->SetActive(value);
  const platform::Color color = value ? _victoryColor : _defaultColor;
  _playerDisplay->SetColor(color);
  _pointsDisplay->SetColor(color);
  _victory = value;
}

}  // namespace Vessora::Tallykeep::V2
