#pragma once
// Draws the engine's objects into an SDL renderer: hierarchy order (later on top), opacity
// multiplied down the panel groups, images (pictures or rounded colour panels), labels with
// their markup, text field carets, and scroll views clipped to their viewports. The 720 x 1280
// design canvas is scaled uniformly to fit the output and centred; the margins get the
// backdrop colour.
//
// Text and picture textures are made on change and cached on the labels and pictures, so a
// steady frame only copies textures.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/core/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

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
  TTF_Font* Font(int pixelSize, bool bold);

  static constexpr Color kBackdrop = Color::Hex(0x12343B);

 private:
  struct Clip;
  void DrawObject(Object& object, float alpha, const Rect* clip);
  void DrawImage(const Object& object, Image& image, float alpha);
  void DrawLabel(const Object& object, Label& label, float alpha, const Rect* clip);
  void DrawCaret(const Object& object, TextField& field, Label& label, float alpha);
  void FillRounded(const Rect& pixels, float radius, Color color);
  // quadrant: bit 0 right, bit 1 bottom. In `color`, without its alpha.
  SDL_Texture* Corner(int radius, int quadrant, Color color);
  void ReleaseCorners();
  Rect ToPixels(const Rect& design) const;
  void SetClip(const Rect* design);

  SDL_Renderer* sdl_;
  float scale_ = 1;
  Vec2 offset_{};
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  using CornerKey = std::tuple<int, int, uint32_t>;  // radius, quadrant, 0xRRGGBB
  std::map<CornerKey, SDL_Texture*> corners_;
};

}  // namespace platform
