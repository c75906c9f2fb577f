#pragma once
// The app's two faces (regular and bold) opened once per pixel size, and text measured in
// them; needs SDL_ttf only, no renderer, so layouts can be checked without a window.
//
//   Fonts fonts;
//   float w = fonts.Width("Conceição", 32, true);
//   TextLayout layout = LayOutText(label, box, 1, fonts.Measure());
#include <map>
#include <string_view>
#include <utility>

#include "platform/ui/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Null (and an error line, once) when the face cannot be opened.
  TTF_Font* Get(int pixelSize, bool bold);
  float Width(std::string_view text, int pixelSize, bool bold);
  // A measuring callback bound to these fonts.
  TextMeasure Measure();

 private:
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace platform
