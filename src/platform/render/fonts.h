#pragma once
// The app's two faces (regular and bold) opened once per pixel size, and text measured in
// them: each glyph's advance plus the pair kerning, exactly as the renderer places glyphs.
// Needs SDL_ttf only, no renderer, so layouts can be checked without a window.
//
//   Fonts fonts;
//   float w = fonts.Width("Conceição", 32, true);
//   TextLayout layout = LayOutText(label, box, 1, fonts.Measure());
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "platform/ui/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The next code point of UTF-8 `text` from `at`, which moves past it; a broken sequence reads
// as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& at);

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Null (and an error line the first time) when the face cannot be opened.
  TTF_Font* Get(int pixelSize, bool bold);
  float Width(std::string_view text, int pixelSize, bool bold) {
    return Walk(text, pixelSize, bold, [](uint32_t, float) {});
  }
  // Calls visit(codepoint, penX) for every glyph of `text`; returns the whole advance.
  template <class Visit>
  float Walk(std::string_view text, int pixelSize, bool bold, Visit&& visit) {
    TTF_Font* font = text.empty() ? nullptr : Get(pixelSize, bold);
    if (!font) return 0;
    float x = 0;
    uint32_t previous = 0;
    for (size_t at = 0; at < text.size();) {
      uint32_t c = NextCodepoint(text, at);
      if (previous) x += Kerning(font, previous, c);
      visit(c, x);
      x += Advance(font, c);
      previous = c;
    }
    return x;
  }
  // A measuring callback bound to these fonts.
  TextMeasure Measure();

 private:
  static int Advance(TTF_Font* font, uint32_t c);
  static int Kerning(TTF_Font* font, uint32_t previous, uint32_t c);
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace platform
