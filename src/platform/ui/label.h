#pragma once
// A text label: UTF-8 text shown exactly as given (names typed by users may hold "<b>"), or,
// when SetMarkup(true), read as <color=…>/<b> markup (ui/markup.h); a font size in design units, alignment, word wrapping, and fitting its rectangle so that long names never
// break a layout: wrapped (when it wraps), shrunk down to MinFontSize, then cut with an
// ellipsis (ui/text_layout.h).
#include <cstdint>
#include <string>

#include "platform/core/geometry.h"
#include "platform/scene/component.h"

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Label : public Component {
 public:
  explicit Label(std::string text = "", float fontSize = 32, Color color = Color::Hex(0x222222))
      : text_(std::move(text)), fontSize_(fontSize), color_(color), version_(NextVersion()) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // The text as it reads on screen, without markup.
  std::string VisibleText() const;
  // Only the app's own texts are markup; anything a user typed or a peer sent stays plain.
  bool Markup() const { return markup_; }
  void SetMarkup(bool markup);

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool Bold() const { return bold_; }
  void SetBold(bool bold);
  HAlign HAlignment() const { return hAlign_; }
  VAlign VAlignment() const { return vAlign_; }
  void SetAlignment(HAlign h, VAlign v = VAlign::Middle);
  // A label that does not wrap still takes more lines when its box has them and one line
  // cannot hold the text even at the smallest size; a single-line one never does.
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  bool SingleLine() const { return singleLine_; }
  void SetSingleLine(bool singleLine);
  float MinFontSize() const { return minFontSize_; }
  // Shrinks the text down to `minSize` when it does not fit; 0 turns shrinking off.
  void SetShrinkToFit(float minSize);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float factor);
  // Text that still does not fit loses its start instead of its end (a field being typed in).
  bool EllipsisAtStart() const { return ellipsisAtStart_; }
  void SetEllipsisAtStart(bool atStart);

  // Changes on every change that alters how the text is laid out or drawn, and is never
  // shared with another label alive or gone, so a cache may key on the label and its version.
  uint64_t Version() const { return version_; }

  const char* TypeName() const override { return "Label"; }

 private:
  static uint64_t NextVersion();
  void Changed();
  std::string text_;
  float fontSize_;
  Color color_;
  bool bold_ = false;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Middle;
  bool wrap_ = true;
  float minFontSize_ = 14;
  float lineSpacing_ = 1.15f;
  bool ellipsisAtStart_ = false;
  bool singleLine_ = false;
  bool markup_ = false;
  uint64_t version_;
};

}  // namespace platform
