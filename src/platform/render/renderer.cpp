#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/render/texture_release.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/scroll_view.h"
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

// Whether anything drawn for `r` can fall inside `clip`: the rectangle grown by half its
// longer side holds it rotated, and the lines of a label that overhang it. Objects scrolled
// out of view or parked off the canvas (a closed sidebar) then cost no draw calls.
bool MayReach(const Rect& r, const Rect& clip) {
  float margin = std::max(r.w, r.h) / 2;
  return r.x - margin < clip.x + clip.w && r.x + r.w + margin > clip.x && r.y - margin < clip.y + clip.h &&
         r.y + r.h + margin > clip.y;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), glyphs_(sdl, fonts_) {
  // Pictures are drawn at many sizes: filter them smoothly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  RegisterRenderer(sdl_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  ReleaseCorners();
  UnregisterRenderer(sdl_);
}

Rect Renderer::ToPixels(const Rect& d) const {
  return {offset_.x + d.x * scale_, offset_.y + d.y * scale_, d.w * scale_, d.h * scale_};
}

Vec2 Renderer::ToDesign(float px, float py) const { return {(px - offset_.x) / scale_, (py - offset_.y) / scale_}; }

void Renderer::SetClip(const Rect* design) {
  if (!design) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  Rect p = ToPixels(*design);
  SDL_Rect r{int(std::floor(p.x)), int(std::floor(p.y)), int(std::ceil(p.w)), int(std::ceil(p.h))};
  SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::Draw(Engine& engine, int pixelWidth, int pixelHeight) {
  scale_ = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
  offset_ = {(pixelWidth - kDesignWidth * scale_) / 2, (pixelHeight - kDesignHeight * scale_) / 2};
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
  SDL_RenderClear(sdl_);
  Rect canvas{0, 0, kDesignWidth, kDesignHeight};
  SetClip(&canvas);
  engine.ForEachRoot([&](Object& root) { DrawObject(root, 1.0f, &canvas); });
  SDL_RenderSetClipRect(sdl_, nullptr);
  // Labels that were not drawn are gone or hidden: their textures go.
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = std::exchange(it->second.drawn, false) ? std::next(it) : layouts_.erase(it);
}

void Renderer::DrawObject(Object& object, float alpha, const Rect* clip) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  for (const auto& c : object.Components())
    if (auto* group = dynamic_cast<PanelGroup*>(c.get())) alpha *= group->Alpha();
  if (alpha <= 0.002f) return;
  if (!clip || MayReach(object.WorldRect(), *clip)) {
    for (const auto& c : object.Components()) {
      if (auto* image = dynamic_cast<Image*>(c.get())) DrawImage(object, *image, alpha);
      else if (auto* label = dynamic_cast<Label*>(c.get())) DrawLabel(object, *label, alpha, clip);
    }
  }
  Rect inner;
  const Rect* childClip = clip;
  bool clips = object.GetComponent<ScrollView>() || object.GetComponent<PagedScrollView>();
  if (clips) {
    const Rect& r = object.WorldRect();
    float x0 = std::max(r.x, clip ? clip->x : r.x), y0 = std::max(r.y, clip ? clip->y : r.y);
    float x1 = std::min(r.x + r.w, clip ? clip->x + clip->w : r.x + r.w);
    float y1 = std::min(r.y + r.h, clip ? clip->y + clip->h : r.y + r.h);
    inner = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    childClip = &inner;
    SetClip(childClip);
  }
  for (const auto& child : object.Children()) DrawObject(*child, alpha, childClip);
  if (clips) SetClip(clip);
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
    SDL_Rect rect{x0, y0, w, h};
    SDL_RenderFillRect(sdl_, &rect);
    return;
  }
  // Four corners and three bands: a handful of copies whatever the size.
  const SDL_Rect corners[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    SDL_Texture* corner = Corner(r, quadrant, color);
    SDL_SetTextureAlphaMod(corner, color.a);
    SDL_RenderCopy(sdl_, corner, nullptr, &corners[quadrant]);
  }
  const SDL_Rect bands[3] = {{x0 + r, y0, w - 2 * r, h}, {x0, y0 + r, r, h - 2 * r}, {x1 - r, y0 + r, r, h - 2 * r}};
  for (const auto& band : bands)
    if (band.w > 0 && band.h > 0) SDL_RenderFillRect(sdl_, &band);
}

void Renderer::DrawImage(const Object& object, Image& image, float alpha) {
  Color color = image.GetColor();
  if (auto* button = object.GetComponent<Button>()) {
    if (!button->Interactable()) alpha *= 0.45f;
    else if (button->IsPressed()) color = {uint8_t(color.r * 0.8f), uint8_t(color.g * 0.8f), uint8_t(color.b * 0.8f), color.a};
  }
  color.a = uint8_t(std::lround(color.a * alpha));
  if (color.a == 0) return;
  Rect p = ToPixels(object.WorldRect());
  const auto& picture = image.GetPicture();
  if (!picture) {
    FillRounded(p, image.CornerRadius() * scale_, color);
    return;
  }
  if (picture->textureOwner != sdl_) {
    ReleaseTexture(picture->texture, picture->textureOwner);
    picture->texture = SDL_CreateTextureFromSurface(sdl_, picture->Surface());
    picture->textureOwner = sdl_;
  }
  auto* texture = static_cast<SDL_Texture*>(picture->texture);
  if (!texture) return;
  if (image.PreserveAspect() && picture->Width() > 0 && picture->Height() > 0) {
    float s = std::min(p.w / picture->Width(), p.h / picture->Height());
    float w = picture->Width() * s, h = picture->Height() * s;
    p = {p.x + (p.w - w) / 2, p.y + (p.h - h) / 2, w, h};
  }
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_FRect dst{p.x, p.y, p.w, p.h};
  float angle = object.Transform().Rotation().z;
  if (angle != 0) SDL_RenderCopyExF(sdl_, texture, nullptr, &dst, -angle, nullptr, SDL_FLIP_NONE);
  else SDL_RenderCopyF(sdl_, texture, nullptr, &dst);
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

void Renderer::DrawLabel(const Object& object, Label& label, float alpha, const Rect* clip) {
  Rect p = ToPixels(object.WorldRect());
  Vec2 box{std::round(p.w), std::round(p.h)};
  const auto& layout = LayoutOf(label, box);
  uint8_t a = uint8_t(std::lround(255 * alpha));
  // Only a text too large for its box even at its smallest, in one line, can overhang it.
  bool overflows = !layout.FitsIn(box);
  if (overflows) {
    Rect own = object.WorldRect();
    if (clip) {
      float x0 = std::max(own.x, clip->x), y0 = std::max(own.y, clip->y);
      float x1 = std::min(own.x + own.w, clip->x + clip->w), y1 = std::min(own.y + own.h, clip->y + clip->h);
      own = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    SetClip(&own);
  }
  for (const auto& run : layout.runs) {
    int h = glyphs_.FontHeight(layout.pixelSize, run.bold);
    glyphs_.Draw(run.text, layout.pixelSize, run.bold, run.color, std::round(p.x + run.x),
                 std::round(p.y + run.lineTop + (layout.lineHeight - h) / 2), a);
  }
  if (overflows) SetClip(clip);
  if (auto* field = object.GetComponentInParent<TextField>(); field && field->IsFocused() && field->TextLabel() == &label)
    DrawCaret(object, *field, layout, alpha);
}

void Renderer::DrawCaret(const Object& object, TextField& field, const TextLayout& layout, float alpha) {
  Rect p = ToPixels(object.WorldRect());
  std::string display = field.DisplayText();
  size_t caretBytes = field.ContentType() == TextField::Content::Password
                          ? Utf8Length(field.Text().substr(0, field.Caret()))
                          : field.Caret();
  int size = layout.pixelSize;
  const Label& label = *field.TextLabel();
  // Measured from the text's end, which stays in view while a long text is typed.
  float after = fonts_.Width(std::string_view(display).substr(caretBytes), size, label.Bold());
  float x = p.x + layout.extent.x + layout.extent.w - after;
  Color c = label.GetColor();
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, uint8_t(255 * alpha));
  SDL_FRect caret{x + 1, p.y + (p.h - size * 1.2f) / 2, std::max(2.0f, scale_ * 2), size * 1.2f};
  SDL_RenderFillRectF(sdl_, &caret);
}

}  // namespace platform
