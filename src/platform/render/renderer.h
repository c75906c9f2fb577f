#pragma once
// Draws the engine's objects into an SDL renderer: hierarchy order (later on top), opacity
// multiplied down the panel groups, images (pictures or rounded colour panels), labels with
// their markup, text field carets, and scroll views clipped to their viewports. The 720 x 1280
// design canvas is scaled uniformly to fit the output and centred; the margins get the
// engine's margin colour.
//
// Each frame is flattened into a draw list (render/draw_list.h) and compared with the last
// one: only the regions that changed are drawn again (a clock tick redraws the clock), and
// nothing is drawn where an opaque later item covers it (the clear under a full backdrop,
// panels under a dialog). The frame persists between draws: in the software renderer's
// memory, or in a target texture on a GPU, whose back buffer does not keep it. Text is laid
// out by ui/text_layout.h when a label changes and drawn from the glyph atlas; picture
// textures are made once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/draw_list.h"
#include "platform/render/fonts.h"
#include "platform/render/glyph_atlas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Rect;

namespace platform {

class Engine;
class Object;
class Label;
class Image;
class TextField;

class Renderer {
 public:
  // `canvas`: the surface a software renderer draws into, if known; opaque fills are then
  // written into it directly (SDL's own fill uses non-temporal stores, which evict the lines
  // the blended edges and glyphs drawn next read back: three times slower in a whole frame).
  explicit Renderer(SDL_Renderer* sdl, SDL_Surface* canvas = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws what changed since the last call (everything the first time, or after a resize or
  // Invalidate) and leaves the whole frame in the renderer's output; false when nothing
  // visible changed.
  bool Draw(Engine& engine, int pixelWidth, int pixelHeight);
  // The renderer lost its textures (a GPU reset): everything is made and drawn anew.
  void Invalidate();
  // Only the frame's pixels were lost: the next Draw draws everything.
  void RedrawAll() { full_ = true; }
  // The output's regions the last Draw drew (what a present of only the changes sends).
  const std::vector<PixelRect>& DrawnRegions() const { return regions_; }
  // Design point under a pixel of the output, for pointer input.
  Vec2 ToDesign(float px, float py) const;

 private:
  // A label's layout, kept while the label is drawn.
  struct CachedLayout {
    uint64_t version = 0;
    Vec2 box{};
    TextLayout layout;
    bool drawn = true;
  };
  const TextLayout& LayoutOf(const Label& label, Vec2 box);
  void ForgetUndrawnLayouts();
  void DrawItemIn(const DrawItem& item, const PixelRect& region);
  void DrawPicture(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawCaret(const DrawItem& item);
  void FillRounded(const Rect& pixels, float radius, Color color);
  // Within the clip, in the colour set by SDL_SetRenderDrawColor.
  void FillRect(const SDL_Rect& rect, Color color);
  // quadrant: bit 0 right, bit 1 bottom. In `color`, without its alpha.
  SDL_Texture* Corner(int radius, int quadrant, Color color);
  void ReleaseCorners();

  SDL_Renderer* sdl_;
  SDL_Surface* canvas_;
  SDL_Window* window_ = nullptr;
  PixelRect clip_{};
  float scale_ = 0;
  Vec2 offset_{};
  int outputWidth_ = 0, outputHeight_ = 0;
  bool useTarget_ = false;
  SDL_Texture* target_ = nullptr;
  bool full_ = true;
  unsigned generation_ = 1;
  DrawList current_, previous_;
  std::vector<PixelRect> regions_;
  Fonts fonts_;
  GlyphAtlas glyphs_;
  std::unordered_map<const Label*, CachedLayout> layouts_;
  using CornerKey = std::tuple<int, int, uint32_t>;  // radius, quadrant, 0xRRGGBB
  std::map<CornerKey, SDL_Texture*> corners_;
};

}  // namespace platform
