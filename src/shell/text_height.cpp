/*
 * Estimates a label's wrapped height from its character count alone, multiplying the lines by a
 * rounded-up line height and adding the padding.
 */
#include "shell/text_height.h"

#include <cmath>
#include <string>

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr float kCharWidth = 0.62f;

int LinesAt(const std::string& text, float size, float width) {
  const float perChar = size * kCharWidth;
  int lines = 1;
  float line = 0, word = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
      // At size 20 a character counts 12.4 units, so "abcd efgh" needs 111.6 and takes two lines
      // in a width of 100.
      if (line > 0 && line + perChar + word > width) {
        ++lines;
        line = word;
      } else {
        line += (line > 0 ? perChar : 0) + word;
      }
      // A word wider than the line is broken across as many lines as it needs.
      for (; line > width; line -= width) ++lines;
      if (i < text.size() && text[i] == '\n') {
        ++lines;
        line = 0;
      }
      word = 0;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Only a character's first UTF-8 byte adds width, so "ã" counts once.
      word += perChar;
    }
  }
  return lines;
}

}  // namespace

float HeightToHold(const platform::Label& label, float width, float padding) {
  const float size = label.MinFontSize() > 0 ? label.MinFontSize() : label.FontSize();
  return LinesAt(label.Text(), size, width) * std::ceil(size * label.LineSpacing()) + padding;
}

}  // namespace Vessora::Tallykeep::V2
