#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/texture_release.h"
#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "platform/ui/text_field.h"

namespace platform {
namespace {

// Draws fills unblended while it lives, when `opaque`.
class OpaqueFills {
 public:
  OpaqueFills(SDL_Renderer* sdl, bool opaque) : sdl_(opaque ? sdl : nullptr) {
    if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  }
  ~OpaqueFills() {
    if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  }
  OpaqueFills(const OpaqueFills&) = delete;
  OpaqueFills& operator=(const OpaqueFills&) = delete;

 private:
  SDL_Renderer* sdl_;
};

}  // namespace

namespace {

SDL_Surface* Writable(SDL_Surface* canvas) {
  return canvas && canvas->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(canvas) ? canvas : nullptr;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* canvas) : sdl_(sdl), canvas_(Writable(canvas)), glyphs_(sdl, fonts_) {
  // Pictures are drawn at many sizes: filter them smoothly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  RegisterRenderer(sdl_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  // A software renderer draws into memory that stays between frames; a GPU's back buffer does
  // not, so the frame is kept in a texture of its own there.
  SDL_RendererInfo info{};
  bool known = SDL_GetRendererInfo(sdl_, &info) == 0;
  useTarget_ = known && !(info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  // A software renderer of a window draws into the window's surface, made again on a resize.
  if (known && (info.flags & SDL_RENDERER_SOFTWARE) && !canvas) window_ = SDL_RenderGetWindow(sdl_);
}

Renderer::~Renderer() {
  if (target_) SDL_DestroyTexture(target_);
  ReleaseCorners();
  UnregisterRenderer(sdl_);
}

void Renderer::Invalidate() {
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  glyphs_.Clear();
  ReleaseCorners();
  ++generation_;
  full_ = true;
}

Vec2 Renderer::ToDesign(float px, float py) const { return {(px - offset_.x) / scale_, (py - offset_.y) / scale_}; }

bool Renderer::Draw(Engine& engine, int pixelWidth, int pixelHeight) {
  float scale = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
  Vec2 offset{(pixelWidth - kDesignWidth * scale) / 2, (pixelHeight - kDesignHeight * scale) / 2};
  if (scale != scale_ || offset != offset_ || pixelWidth != outputWidth_ || pixelHeight != outputHeight_) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    full_ = true;
  }
  scale_ = scale;
  offset_ = offset;
  outputWidth_ = pixelWidth;
  outputHeight_ = pixelHeight;
  if (useTarget_ && !target_) {
    target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pixelWidth, pixelHeight);
    // Copied pixel for pixel to the output: no blending and no filtering (a software GL
    // samples every pixel of it on each present).
    if (target_) {
      SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    }
    full_ = true;
  }
  if (window_) canvas_ = Writable(SDL_GetWindowSurface(window_));
  PixelRect output{0, 0, pixelWidth, pixelHeight};
  current_.Collect(engine, scale_, offset_, engine.MarginColor(), output);
  if (full_) regions_.assign(1, output);
  else current_.ChangedSince(previous_, output, regions_);
  if (target_) SDL_SetRenderTarget(sdl_, target_);
  const auto& items = current_.Items();
  for (const auto& region : regions_)
    for (size_t i = 0; i < items.size(); ++i)
      if (!current_.Covered(i, region)) DrawItemIn(items[i], region);
  SDL_RenderSetClipRect(sdl_, nullptr);
  if (target_) {
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderCopy(sdl_, target_, nullptr, nullptr);
  }
  if (full_) ForgetUndrawnLayouts();
  full_ = false;
  previous_.Swap(current_);
  return !regions_.empty();
}

void Renderer::ForgetUndrawnLayouts() {
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = std::exchange(it->second.drawn, false) ? std::next(it) : layouts_.erase(it);
}

void Renderer::DrawItemIn(const DrawItem& item, const PixelRect& region) {
  PixelRect clip = item.clip.Intersect(region);
  if (clip.Empty()) return;
  SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(sdl_, &r);
  clip_ = clip;
  switch (item.kind) {
    case DrawItem::Fill: FillRounded(item.rect, item.radius, item.color); break;
    case DrawItem::Picture: DrawPicture(item); break;
    case DrawItem::Text: DrawText(item); break;
    case DrawItem::Caret: DrawCaret(item); break;
  }
}

SDL_Texture* Renderer::Corner(int radius, int quadrant, Color color) {
  const CornerKey key{radius, quadrant, uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b};
  if (auto it = corners_.find(key); it != corners_.end()) return it->second;
  // Colours come from a small palette; a bound keeps odd ones (or many window sizes) from
  // piling up.
  constexpr size_t kMaxCorners = 512;
  if (corners_.size() >= kMaxCorners) ReleaseCorners();
  // A quarter disc in the fill's colour, its edge anti-aliased by pixel coverage. Tinted
  // here rather than colour-modulated when drawn: the software renderer's modulated blit is
  // several times slower than its plain alpha blit. One texture per corner: flipped copies
  // are drawn a pixel off by the software renderer.
  bool right = quadrant & 1, bottom = quadrant & 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_RGBA32);
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < radius; ++y)
    for (int x = 0; x < radius; ++x) {
      float dx = (right ? x + 0.5f : radius - x - 0.5f), dy = (bottom ? y + 0.5f : radius - y - 0.5f);
      float coverage = std::clamp(radius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
      uint8_t* p = pixels + y * surface->pitch + x * 4;
      p[0] = color.r;
      p[1] = color.g;
      p[2] = color.b;
      p[3] = uint8_t(std::lround(coverage * 255));
    }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(surface);
  corners_[key] = texture;
  return texture;
}

void Renderer::ReleaseCorners() {
  for (auto& [key, texture] : corners_) SDL_DestroyTexture(texture);
  corners_.clear();
}

void Renderer::FillRect(const SDL_Rect& rect, Color color) {
  if (!canvas_ || color.a != 255) {
    SDL_RenderFillRect(sdl_, &rect);
    return;
  }
  PixelRect area = clip_.Intersect({rect.x, rect.y, rect.x + rect.w, rect.y + rect.h})
                       .Intersect({0, 0, canvas_->w, canvas_->h});
  if (area.Empty()) return;
  SDL_RenderFlush(sdl_);  // what SDL queued comes first
  const Uint32 pixel = SDL_MapRGBA(canvas_->format, color.r, color.g, color.b, 255);
  for (int y = area.y0; y < area.y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas_->pixels) + y * canvas_->pitch);
    std::fill(row + area.x0, row + area.x1, pixel);
  }
}

void Renderer::FillRounded(const Rect& p, float radius, Color color) {
  int x0 = int(std::lround(p.x)), y0 = int(std::lround(p.y));
  int x1 = int(std::lround(p.x + p.w)), y1 = int(std::lround(p.y + p.h));
  int w = x1 - x0, h = y1 - y0;
  // Whole pixels no larger than half a side, so the corners never overlap.
  int r = std::min({int(std::lround(radius)), w / 2, h / 2});
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  // An opaque fill gives the same pixels unblended, and the software renderer then fills
  // rows at memory speed instead of blending every pixel.
  OpaqueFills opaque(sdl_, color.a == 255);
  if (r < 1) {
    FillRect({x0, y0, w, h}, color);
    return;
  }
  // Four corners and three bands: a handful of copies whatever the size.
  const SDL_Rect corners[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
  // Of an opaque corner, the square next to the disc's centre is wholly inside it: filled at
  // memory speed, only the curved rest blended (a round button's corners are most of it).
  const int inside = color.a == 255 ? int(std::floor(r / std::sqrt(2.0f))) - 1 : 0;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    SDL_Texture* corner = Corner(r, quadrant, color);
    SDL_SetTextureAlphaMod(corner, color.a);
    if (inside < 2) {
      SDL_RenderCopy(sdl_, corner, nullptr, &corners[quadrant]);
      continue;
    }
    bool right = quadrant & 1, bottom = quadrant & 2;
    const int edge = r - inside;  // the curved band's depth, from the outer sides
    // In the corner's own coordinates: the inner square, the strip along the outer row, and
    // the strip along the outer column beside the square.
    SDL_Rect square{right ? 0 : edge, bottom ? 0 : edge, inside, inside};
    SDL_Rect rows{0, bottom ? inside : 0, r, edge};
    SDL_Rect columns{right ? inside : 0, bottom ? 0 : edge, edge, inside};
    auto at = [&](const SDL_Rect& part) {
      return SDL_Rect{corners[quadrant].x + part.x, corners[quadrant].y + part.y, part.w, part.h};
    };
    SDL_Rect fill = at(square), top = at(rows), side = at(columns);
    FillRect(fill, color);
    SDL_RenderCopy(sdl_, corner, &rows, &top);
    SDL_RenderCopy(sdl_, corner, &columns, &side);
  }
  const SDL_Rect bands[3] = {{x0 + r, y0, w - 2 * r, h}, {x0, y0 + r, r, h - 2 * r}, {x1 - r, y0 + r, r, h - 2 * r}};
  for (const auto& band : bands)
    if (band.w > 0 && band.h > 0) FillRect(band, color);
}

void Renderer::DrawPicture(const DrawItem& item) {
  const auto& picture = static_cast<const Image*>(item.source)->GetPicture();
  void* texture = picture->TextureFor(sdl_, generation_);
  if (!texture) return;
  Rect p = item.rect;
  const auto& image = *static_cast<const Image*>(item.source);
  if (image.PreserveAspect() && picture->Width() > 0 && picture->Height() > 0) {
    float s = std::min(p.w / picture->Width(), p.h / picture->Height());
    float w = picture->Width() * s, h = picture->Height() * s;
    p = {p.x + (p.w - w) / 2, p.y + (p.h - h) / 2, w, h};
  }
  auto* t = static_cast<SDL_Texture*>(texture);
  SDL_SetTextureColorMod(t, item.color.r, item.color.g, item.color.b);
  SDL_SetTextureAlphaMod(t, item.color.a);
  SDL_FRect dst{p.x, p.y, p.w, p.h};
  if (item.angle != 0) SDL_RenderCopyExF(sdl_, t, nullptr, &dst, -item.angle, nullptr, SDL_FLIP_NONE);
  else SDL_RenderCopyF(sdl_, t, nullptr, &dst);
}

const TextLayout& Renderer::LayoutOf(const Label& label, Vec2 box) {
  auto& entry = layouts_[&label];
  entry.drawn = true;
  if (entry.version != label.Version() || entry.box != box) {
    entry.version = label.Version();
    entry.box = box;
    entry.layout = LayOutText(label, box, scale_, fonts_.Measure());
  }
  return entry.layout;
}

void Renderer::DrawText(const DrawItem& item) {
  const auto& label = *static_cast<const Label*>(item.source);
  Rect p = item.rect;
  const auto& layout = LayoutOf(label, {std::round(p.w), std::round(p.h)});
  for (const auto& run : layout.runs) {
    int h = glyphs_.FontHeight(layout.pixelSize, run.bold);
    glyphs_.Draw(run.text, layout.pixelSize, run.bold, run.color, std::round(p.x + run.x),
                 std::round(p.y + run.lineTop + (layout.lineHeight - h) / 2), item.color.a);
  }
}

void Renderer::DrawCaret(const DrawItem& item) {
  const auto& field = *static_cast<const TextField*>(item.source);
  const Label& label = *field.TextLabel();
  Rect p = item.rect;
  const auto& layout = LayoutOf(label, {std::round(p.w), std::round(p.h)});
  std::string display = field.DisplayText();
  size_t caretBytes = field.ContentType() == TextField::Content::Password
                          ? Utf8Length(field.Text().substr(0, field.Caret()))
                          : field.Caret();
  int size = layout.pixelSize;
  // Measured from the text's end, which stays in view while a long text is typed.
  float after = fonts_.Width(std::string_view(display).substr(caretBytes), size, label.Bold());
  float x = p.x + layout.extent.x + layout.extent.w - after;
  Color c = item.color;
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_FRect caret{x + 1, p.y + (p.h - size * 1.2f) / 2, std::max(2.0f, scale_ * 2), size * 1.2f};
  SDL_RenderFillRectF(sdl_, &caret);
}

}  // namespace platform
