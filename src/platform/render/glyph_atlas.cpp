/*
 * Draws text from glyph images kept in large textures, so a glyph is rendered once for each size,
 * weight and colour. Draw walks the text with Fonts, Find renders a glyph on its first use, and
 * Place gives it room on a shelf, a horizontal strip of a page. Opacity is not part of the cached
 * image but is applied at drawing.
 */
#include "platform/render/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/render/fonts.h"

namespace platform {

GlyphAtlas::GlyphAtlas(SDL_Renderer* sdl, Fonts& fonts) : sdl_(sdl), fonts_(fonts) {}

// The SDL renderer must still exist here, since the page textures belong to it.
GlyphAtlas::~GlyphAtlas() { Clear(); }

void GlyphAtlas::Clear() {
  for (auto* page : pages_) SDL_DestroyTexture(page);
  pages_.clear();
  shelves_.clear();
  faces_.clear();
  // A full page is pretended, so the next new shelf creates a texture first.
  pageBottom_ = kPageHeight;
}

int GlyphAtlas::FontHeight(int pixelSize, bool bold) {
  TTF_Font* font = fonts_.Get(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

// Shelves on all pages are tried; a height of 20 accepts shelves from 20 to 27. A glyph too big
// for a page, or a page that cannot be created, gives an empty Glyph.
GlyphAtlas::Glyph GlyphAtlas::Place(int w, int h) {
  // A shelf of about this height with room left; one pixel between glyphs keeps filtering
  // from reaching a neighbour.
  for (auto& shelf : shelves_)
    if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.used + w + 1 <= kPageWidth) {
      Glyph g{shelf.page, shelf.used, shelf.y, w, h};
      shelf.used += w + 1;
      return g;
    }
  if (w + 1 > kPageWidth || h + 1 > kPageHeight) return {};
  if (pageBottom_ + h + 1 > kPageHeight) {
    SDL_Texture* page = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageWidth, kPageHeight);
    if (!page) return {};
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    pages_.push_back(page);
    pageBottom_ = 0;
  }
  // The shelf starts with this glyph's width and gap already used, as the glyph takes its left
  // end.
  shelves_.push_back({int(pages_.size()) - 1, pageBottom_, h, w + 1});
  pageBottom_ += h + 1;
  return {shelves_.back().page, 0, shelves_.back().y, w, h};
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(std::unordered_map<uint32_t, Glyph>& face, const FaceKey& key, uint32_t c) {
  // The entry is made before rendering, so a blank or a glyph that failed stays empty and is not
  // tried again.
  auto [it, made] = face.try_emplace(c);
  if (!made) return it->second;
  auto [size, bold, rgb] = key;
  TTF_Font* font = fonts_.Get(size, bold);
  if (!font || c == ' ') return it->second;
  SDL_Color fg{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, c, fg);
  if (!rendered) return it->second;
  // SDL_UpdateTexture copies pixels without converting them, so they must have the page's format.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return it->second;
  Glyph g = Place(surface->w, surface->h);
  if (g.page >= 0) {
    SDL_Rect dst{g.x, g.y, g.w, g.h};
    SDL_UpdateTexture(pages_[g.page], &dst, surface->pixels, surface->pitch);
    int minx = 0;
    TTF_GlyphMetrics32(font, c, &minx, nullptr, nullptr, nullptr, nullptr);
    // A glyph reaching 2 pixels left of the pen is shifted by -2; a positive bearing adds no
    // shift.
    g.offsetX = std::min(0, minx);
    it->second = g;
  }
  SDL_FreeSurface(surface);
  return it->second;
}

void GlyphAtlas::Draw(std::string_view text, int pixelSize, bool bold, Color color, float x, float top, uint8_t alpha) {
  FaceKey key{pixelSize, bold, uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b};
  auto& face = faces_[key];
  // Both opacities multiply: 128 with a colour alpha of 128 gives 64.
  uint8_t a = uint8_t(std::lround(alpha * (color.a / 255.0f)));
  fonts_.Walk(text, pixelSize, bold, [&](uint32_t c, float penX) {
    const Glyph& g = Find(face, key, c);
    // The walk still moves the pen on, so a blank leaves its gap.
    if (g.page < 0) return;
    // The texture is shared by many glyphs, so its opacity is set again before each copy.
    SDL_SetTextureAlphaMod(pages_[g.page], a);
    SDL_Rect src{g.x, g.y, g.w, g.h};
    SDL_Rect dst{int(std::lround(x + penX)) + g.offsetX, int(std::lround(top)), g.w, g.h};
    SDL_RenderCopy(sdl_, pages_[g.page], &src, &dst);
  });
}

}  // namespace platform
