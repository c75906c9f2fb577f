/*
 * Holds a label's text and style setters, each of which ends in Changed once a value is stored, so
 * that whatever is cached under the old version is no longer matched. Several setters return early
 * when given the value they already hold, which keeps the version and lets them be called
 * repeatedly at no cost.
 */
#include "platform/ui/label.h"

#include "platform/core/dirty.h"
#include "platform/ui/markup.h"

namespace platform {

// One counter serves all labels, so no two calls return the same number. The first call returns 1
// and 0 is not handed out.
uint64_t Label::NextVersion() {
  static uint64_t last = 0;
  return ++last;
}

void Label::Changed() {
  version_ = NextVersion();
  MarkDirty();
}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

std::string Label::VisibleText() const { return markup_ ? StripMarkup(text_) : text_; }

void Label::SetMarkup(bool markup) {
  if (markup == markup_) return;
  markup_ = markup;
  Changed();
}

void Label::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void Label::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Label::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Changed();
}

void Label::SetAlignment(HAlign h, VAlign v) {
  hAlign_ = h;
  vAlign_ = v;
  Changed();
}

void Label::SetWrap(bool wrap) {
  wrap_ = wrap;
  Changed();
}

void Label::SetSingleLine(bool singleLine) {
  if (singleLine == singleLine_) return;
  singleLine_ = singleLine;
  Changed();
}

void Label::SetShrinkToFit(float minSize) {
  minFontSize_ = minSize;
  Changed();
}

void Label::SetLineSpacing(float factor) {
  lineSpacing_ = factor;
  Changed();
}

void Label::SetEllipsisAtStart(bool atStart) {
  if (atStart == ellipsisAtStart_) return;
  ellipsisAtStart_ = atStart;
  Changed();
}

}  // namespace platform
