/*
 * Opens font faces on demand, caches them by pixel size and weight, and decodes UTF-8 for the walk
 * that both measuring and glyph drawing use. Sharing that walk keeps measured widths in step with
 * drawn positions.
 */
#include "platform/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {
const char* const kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}  // namespace

uint32_t NextCodepoint(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // Only one byte is skipped on a bad or cut-off sequence, so reading goes on at the next byte and
  // always moves forward.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: for C3 A9, C3 gives 3, and 3 shifted by 6 with 29 hex
  // added is E9, "é".
  uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return c;
}

Fonts::Fonts() {
  if (!TTF_WasInit()) TTF_Init();
}

Fonts::~Fonts() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
  // Clamped before the key is made, so all sizes above 400 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(kFontFiles[bold ? 1 : 0], pixelSize);
  if (!font) Log::Error(std::string("Font not found: ") + kFontFiles[bold ? 1 : 0]);
  // A failed open is cached as null too, so it is neither retried nor logged again.
  fonts_[key] = font;
  return font;
}

int Fonts::Advance(TTF_Font* font, uint32_t c) {
  int advance = 0;
  if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0;
  return advance;
}

int Fonts::Kerning(TTF_Font* font, uint32_t previous, uint32_t c) {
  return TTF_GetFontKerningSizeGlyphs32(font, previous, c);
}

TextMeasure Fonts::Measure() {
  // The callback holds this object's address and must not outlive it.
  return [this](std::string_view text, int pixelSize, bool bold) { return Width(text, pixelSize, bold); };
}

}  // namespace platform
