#pragma once
// Glyphs rasterised once per face, size and colour into shared page textures, so that drawing
// a label copies glyphs and a changed text (the clock's next second) makes no texture at all.
// Glyphs are tinted when made rather than colour-modulated when drawn: the software
// renderer's modulated blit is several times slower than its plain alpha blit.
//
//   GlyphAtlas atlas(sdl, fonts);
//   atlas.Draw("12:34", 64, true, gold, x, lineTop, 255);
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Fonts;

class GlyphAtlas {
 public:
  GlyphAtlas(SDL_Renderer* sdl, Fonts& fonts);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Draws one run with its pen starting at `x` and its font's box at `top`, in pixels.
  void Draw(std::string_view text, int pixelSize, bool bold, Color color, float x, float top, uint8_t alpha);
  // Height of the font's box at this size.
  int FontHeight(int pixelSize, bool bold);
  // Forgets every glyph and page (the renderer lost its textures).
  void Clear();

 private:
  static constexpr int kPageWidth = 1024, kPageHeight = 512;
  struct Glyph {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
    int offsetX = 0;  // from the pen to the bitmap's left edge
  };
  struct Shelf {
    int page, y, height, used;
  };
  using FaceKey = std::tuple<int, bool, uint32_t>;  // size, bold, 0xRRGGBB

  const Glyph& Find(std::unordered_map<uint32_t, Glyph>& face, const FaceKey& key, uint32_t c);
  // Room for a w x h bitmap: its page and top left corner, or page -1.
  Glyph Place(int w, int h);

  SDL_Renderer* sdl_;
  Fonts& fonts_;
  std::map<FaceKey, std::unordered_map<uint32_t, Glyph>> faces_;
  std::vector<SDL_Texture*> pages_;
  std::vector<Shelf> shelves_;
  int pageBottom_ = kPageHeight;  // first free row of the last page
};

}  // namespace platform
