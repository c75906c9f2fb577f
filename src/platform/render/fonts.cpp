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

Fonts::Fonts() {
  if (!TTF_WasInit()) TTF_Init();
}

Fonts::~Fonts() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(kFontFiles[bold ? 1 : 0], pixelSize);
  if (!font) Log::Error(std::string("Font not found: ") + kFontFiles[bold ? 1 : 0]);
  fonts_[key] = font;
  return font;
}

float Fonts::Width(std::string_view text, int pixelSize, bool bold) {
  if (text.empty()) return 0;
  TTF_Font* font = Get(pixelSize, bold);
  if (!font) return 0;
  // Short texts (most of them) stay in the string's own buffer.
  std::string terminated(text);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, terminated.c_str(), &w, &h);
  return float(w);
}

TextMeasure Fonts::Measure() {
  return [this](std::string_view text, int pixelSize, bool bold) { return Width(text, pixelSize, bold); };
}

}  // namespace platform
