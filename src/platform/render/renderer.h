#pragma once
// Draws the engine's objects into an SDL renderer: hierarchy order (later on top), opacity
// multiplied down the panel groups, images (pictures or rounded colour panels), labels with
// their markup, text field carets, and scroll views clipped to their viewports. The 720 x 1280
// design canvas is scaled uniformly to fit the output and centred; the margins get the
// backdrop colour.
//
// Text is laid out by ui/text_layout.h when a label changes (the layout kept here while the
// label is drawn) and drawn from the glyph atlas; picture textures are made once, so a steady
// frame only copies textures.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/core/geometry.h"
#include "platform/render/fonts.h"
#include "platform/render/glyph_atlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Engine;
class Object;
class Label;
class Image;
class TextField;

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* sdl);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw(Engine& engine, int pixelWidth, int pixelHeight);
  // Design point under a pixel of the output, for pointer input.
  Vec2 ToDesign(float px, float py) const;

  static constexpr Color kBackdrop = Color::Hex(0x12343B);

 private:
  // A label's layout, kept while the label is drawn.
  struct CachedLayout {
    uint64_t version = 0;
    Vec2 box{};
    TextLayout layout;
    bool drawn = true;
  };
  const TextLayout& LayoutOf(const Label& label, Vec2 box);
  void DrawObject(Object& object, float alpha, const Rect* clip);
  void DrawImage(const Object& object, Image& image, float alpha);
  void DrawLabel(const Object& object, Label& label, float alpha, const Rect* clip);
  void DrawCaret(const Object& object, TextField& field, const TextLayout& layout, float alpha);
  void FillRounded(const Rect& pixels, float radius, Color color);
  // quadrant: bit 0 right, bit 1 bottom. In `color`, without its alpha.
  SDL_Texture* Corner(int radius, int quadrant, Color color);
  void ReleaseCorners();
  Rect ToPixels(const Rect& design) const;
  void SetClip(const Rect* design);

  SDL_Renderer* sdl_;
  float scale_ = 1;
  Vec2 offset_{};
  Fonts fonts_;
  GlyphAtlas glyphs_;
  std::unordered_map<const Label*, CachedLayout> layouts_;
  using CornerKey = std::tuple<int, int, uint32_t>;  // radius, quadrant, 0xRRGGBB
  std::map<CornerKey, SDL_Texture*> corners_;
};

}  // namespace platform
