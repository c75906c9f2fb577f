/*
 * Turns a label's text into placed runs by way of words, lines and sizes. The text is split once
 * into words; BreakLines then rebuilds the lines for each size tried, until Fits accepts them or
 * the floor is reached. Only then are surplus lines dropped and wide ones cut, and last the lines
 * are aligned and their pieces become runs. Widths leave out trailing blanks when fitting and
 * aligning but count them when placing what follows. The same slack, half a pixel across and a
 * quarter line down, is used throughout.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/label.h"
#include "platform/ui/markup.h"

namespace platform {
namespace {

struct Piece {
  std::string text;
  Color color;
  bool bold = false;
};

// Pieces of different styles with no blank between them, then the blank that ends the word
// (if any); or a line break.
struct Word {
  std::vector<Piece> pieces;
  bool newline = false;
};

void Append(std::vector<Piece>& pieces, char c, const TextRun& run) {
  // Starts a new piece only where the style changes, so neighbouring runs of one style are
  // measured and drawn as one.
  if (pieces.empty() || pieces.back().color != run.color || pieces.back().bold != run.bold)
    pieces.push_back({"", run.color, run.bold});
  pieces.back().text += c;
}

std::vector<Word> SplitWords(const std::vector<TextRun>& runs) {
  std::vector<Word> words(1);
  for (const auto& run : runs)
    for (char c : run.text) {
      if (c == '\n') {
        // A line break needs a Word of its own: "ab cd\\nef" becomes "ab ", "cd", the break, "ef".
        if (!words.back().pieces.empty()) words.emplace_back();
        words.back().newline = true;
        words.emplace_back();
        continue;
      }
      Append(words.back().pieces, c, run);
      if (c == ' ') words.emplace_back();
    }
  // Drops the empty word left open after a final blank or break. The break itself stays, so
  // "ab\\n" still gives two lines.
  if (words.back().pieces.empty() && !words.back().newline) words.pop_back();
  return words;
}

struct Line {
  std::vector<Piece> pieces;
  float width = 0;  // without the trailing blanks
};

class Measurer {
 public:
  Measurer(const TextMeasure& measure, int size) : measure_(measure), size_(size) {}
  float Width(const Piece& p) const { return measure_(p.text, size_, p.bold); }
  float Width(const std::vector<Piece>& pieces) const {
    float w = 0;
    for (const auto& p : pieces) w += Width(p);
    return w;
  }
  // Width without the trailing blanks.
  float VisibleWidth(const std::vector<Piece>& pieces) const {
    // Passes over pieces made only of blanks, then trims the last one left: bold "Name" followed
    // by plain ": " measures "Name" plus ":".
    size_t last = pieces.size();
    while (last > 0 && pieces[last - 1].text.find_first_not_of(' ') == std::string::npos) --last;
    float w = 0;
    // Written as i + 1 < last because last - 1 would wrap around when there is nothing visible.
    for (size_t i = 0; i + 1 < last; ++i) w += Width(pieces[i]);
    if (last > 0) {
      std::string_view text = pieces[last - 1].text;
      w += measure_(text.substr(0, text.find_last_not_of(' ') + 1), size_, pieces[last - 1].bold);
    }
    return w;
  }
  int Size() const { return size_; }

 private:
  const TextMeasure& measure_;
  int size_;
};

void AppendPieces(std::vector<Piece>& to, const std::vector<Piece>& from) {
  for (const auto& p : from) {
    // Joins equal styles across words, so a line in one style ends up as a single run.
    if (!to.empty() && to.back().color == p.color && to.back().bold == p.bold) to.back().text += p.text;
    else to.push_back(p);
  }
}

std::vector<Line> BreakLines(const std::vector<Word>& words, const Measurer& m, float maxWidth, bool wrap) {
  // There is at least one line even without words, so an empty label still has the height of one
  // line.
  std::vector<Line> lines(1);
  float fullWidth = 0;  // of the last line, trailing blanks included
  for (const auto& word : words) {
    if (word.newline) {
      lines.emplace_back();
      fullWidth = 0;
      continue;
    }
    // At 10 pixels a character and a width of 50, "ab " takes 30 and "cd" brings it to 50, which
    // stays; with its blank the line is 60, so "ef" starts a new one. A word too wide for the box
    // is placed whole on a line of its own and left for Ellipsize.
    auto& line = lines.back();
    // Widths add up glyph by glyph, so the line with the word is the line plus the word.
    if (wrap && !line.pieces.empty() && fullWidth + m.VisibleWidth(word.pieces) > maxWidth + 0.5f) {
      lines.emplace_back();
      fullWidth = 0;
    }
    AppendPieces(lines.back().pieces, word.pieces);
    fullWidth += m.Width(word.pieces);
  }
  for (auto& line : lines) line.width = m.VisibleWidth(line.pieces);
  return lines;
}

size_t LastCharacterStart(const std::string& s) {
  // The text must not be empty, or size() - 1 wraps around; TrimBlanks ensures this for Ellipsize.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

size_t FirstCharacterLength(const std::string& s) {
  size_t i = 1;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

void TrimBlanks(std::vector<Piece>& pieces, bool atEnd) {
  while (!pieces.empty()) {
    auto& text = atEnd ? pieces.back().text : pieces.front().text;
    while (!text.empty() && (atEnd ? text.back() : text.front()) == ' ') {
      if (atEnd) text.pop_back();
      else text.erase(0, 1);
    }
    if (!text.empty()) return;
    if (atEnd) pieces.pop_back();
    else pieces.erase(pieces.begin());
  }
}

// Cuts characters from the end (or the start) until the rest and an ellipsis fit `maxWidth`.
void Ellipsize(Line& line, const Measurer& m, float maxWidth, bool fromStart) {
  if (line.pieces.empty()) return;
  Piece mark{std::string(kEllipsis), fromStart ? line.pieces.back().color : line.pieces.front().color,
             fromStart ? line.pieces.back().bold : line.pieces.front().bold};
  auto& pieces = line.pieces;
  for (;;) {
    // Trimming on each turn keeps blanks from standing next to the ellipsis, and removes emptied
    // pieces so that the next cut finds a character.
    TrimBlanks(pieces, !fromStart);
    if (pieces.empty()) break;
    // The mark takes the style of the piece it will touch, which can change as pieces are used up,
    // and its width with it.
    mark.color = fromStart ? pieces.front().color : pieces.back().color;
    mark.bold = fromStart ? pieces.front().bold : pieces.back().bold;
    // At 10 pixels for each character and for the mark, "abcdefg" in 50 pixels is cut to "abcd"
    // and the ellipsis.
    if (m.Width(pieces) + m.Width(mark) <= maxWidth + 0.5f) break;
    auto& text = fromStart ? pieces.front().text : pieces.back().text;
    if (fromStart) text.erase(0, FirstCharacterLength(text));
    else text.erase(LastCharacterStart(text));
  }
  if (fromStart) pieces.insert(pieces.begin(), mark);
  else AppendPieces(pieces, {mark});
  line.width = m.VisibleWidth(pieces);
}

bool Fits(const std::vector<Line>& lines, float lineHeight, Vec2 box) {
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  // Two lines of 20 fit a box 35 high, as 40 <= 35 + 5.
  return widest <= box.x + 0.5f && lines.size() * lineHeight <= box.y + lineHeight * 0.25f;
}

}  // namespace

bool TextLayout::FitsIn(Vec2 box) const {
  // The left edge is checked too, since a centred or right-aligned line wider than the box starts
  // at a negative x.
  return extent.x >= -0.5f && extent.x + extent.w <= box.x + 0.5f && extent.h <= box.y + lineHeight * 0.25f;
}

TextLayout LayOutText(const Label& label, Vec2 box, float scale, const TextMeasure& measure) {
  auto words = SplitWords(label.Markup() ? ParseMarkup(label.Text(), label.GetColor(), label.Bold())
                                         : std::vector<TextRun>{{label.Text(), label.GetColor(), label.Bold()}});
  const int largest = std::max(1, int(std::lround(label.FontSize() * scale)));
  // Without a minimum size the floor equals the largest size, so a single size is tried.
  const int floor = label.MinFontSize() > 0 ? std::min(largest, int(std::lround(label.MinFontSize() * scale))) : largest;
  int size = largest;
  std::vector<Line> lines;
  float lineHeight = 0;
  // Leaves size, lines and lineHeight as its last try set them, and the code below works on those.
  // A second call with wrapping overwrites the first result.
  auto shrinkToFit = [&](bool wrap) {
    // Steps are a twelfth of the size but at least 1, as in 48, 44, 41, 38; the max makes the last
    // try land exactly on the floor.
    for (size = largest;; size = std::max(floor, size - std::max(1, size / 12))) {
      lines = BreakLines(words, Measurer(measure, size), box.x, wrap);
      lineHeight = std::ceil(size * label.LineSpacing());
      if (Fits(lines, lineHeight, box) || size <= floor) return Fits(lines, lineHeight, box);
    }
  };
  // A one-line label that cannot fit on one line wraps if its box holds more lines, so that
  // nothing is cut that could be shown.
  if (!shrinkToFit(label.Wrap()) && !label.Wrap() && !label.SingleLine() && box.y + lineHeight * 0.25f >= 2 * lineHeight)
    shrinkToFit(true);
  TextLayout layout;
  Measurer m(measure, size);
  if (!Fits(lines, lineHeight, box)) {
    // Uses the slack of Fits: a box 70 high with lines of 20 holds (70 + 5) / 20 = 3 lines. One
    // line is kept however low the box is.
    size_t maxLines = std::max<size_t>(1, size_t((box.y + lineHeight * 0.25f) / lineHeight));
    if (lines.size() > maxLines) {
      lines.resize(maxLines);
      // The last line shown carries the ellipsis even when its own words fit.
      Ellipsize(lines.back(), m, box.x, false);
      layout.truncated = true;
    }
    for (auto& line : lines)
      if (line.width > box.x + 0.5f) {
        Ellipsize(line, m, box.x, label.EllipsisAtStart());
        layout.truncated = true;
      }
  }
  layout.pixelSize = size;
  layout.lineHeight = lineHeight;
  float total = lines.size() * lineHeight;
  float top = 0;
  // Lines taller than the box give a negative top, so Middle shares the overhang between both
  // edges.
  if (label.VAlignment() == VAlign::Middle) top = (box.y - total) / 2;
  if (label.VAlignment() == VAlign::Bottom) top = box.y - total;
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    float x = 0;
    if (label.HAlignment() == HAlign::Center) x = (box.x - line.width) / 2;
    if (label.HAlignment() == HAlign::Right) x = box.x - line.width;
    left = std::min(left, x);
    right = std::max(right, x + line.width);
    for (const auto& piece : line.pieces) {
      // Includes blanks that line.width leaves out, so a right-aligned line ends its visible text
      // at the box's edge and its trailing blank lies beyond.
      float w = m.Width(piece);
      layout.runs.push_back({piece.text, piece.color, piece.bold, x, w, top + li * lineHeight});
      x += w;
    }
  }
  if (left > right) left = right = 0;
  layout.extent = {left, top, right - left, total};
  return layout;
}

}  // namespace platform
