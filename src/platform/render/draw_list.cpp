/*
 * Flattens the engine's object trees into a list of draw items and works out from two such lists
 * which pixels need redrawing. Collect stores the scale and offset, adds the clear as the first
 * item, then lets Visit walk each root, handing down opacity and clip while AddImage and AddLabel
 * append items. ChangedSince compares two lists index by index, so it relies on the walk giving
 * the same order for an unchanged tree. Covered relies on that order too: a later item lies on
 * top.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/picture.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"

namespace platform {
namespace {

// Rounds outwards to every pixel the rectangle touches: x 10.4 with width 20.2 gives 10 to 31.
PixelRect Outer(const Rect& r) {
  return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.w)), int(std::ceil(r.y + r.h))};
}

// Rounds inwards to pixels covered whole: x 10.4 with width 20.2 and no inset gives 11 to 30. A
// large inset can turn the result inside out, which Intersect makes empty.
PixelRect Inner(const Rect& r, float inset) {
  return {int(std::ceil(r.x + inset)), int(std::ceil(r.y + inset)), int(std::floor(r.x + r.w - inset)),
          int(std::floor(r.y + r.h - inset))};
}

PixelRect Grown(PixelRect r, int dx, int dy) { return {r.x0 - dx, r.y0 - dy, r.x1 + dx, r.y1 + dy}; }

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& r) const {
  PixelRect out{std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
  // Every empty result becomes the same zero rectangle, so empty ones compare equal.
  if (out.Empty()) return {};
  return out;
}

PixelRect PixelRect::Union(const PixelRect& r) const {
  // An empty rectangle's corners must not stretch the result.
  if (Empty()) return r;
  if (r.Empty()) return *this;
  return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
}

Rect DrawList::ToPixels(const Rect& d) const {
  return {offset_.x + d.x * scale_, offset_.y + d.y * scale_, d.w * scale_, d.h * scale_};
}

void DrawList::Collect(const Engine& engine, float scale, Vec2 offset, Color margins, PixelRect output) {
  scale_ = scale;
  offset_ = offset;
  items_.clear();
  // The clear: the margins around the canvas get the backdrop colour.
  items_.push_back({DrawItem::Fill, nullptr, nullptr, Rect{float(output.x0), float(output.y0), float(output.x1 - output.x0),
                                                           float(output.y1 - output.y0)},
                    output, output, output, margins});
  PixelRect canvas = Outer(ToPixels({0, 0, kDesignWidth, kDesignHeight})).Intersect(output);
  engine.ForEachRoot([&](Object& root) { Visit(root, 1.0f, canvas); });
}

// Adds an object's own items before its children's, so children are drawn over their parent and
// later siblings over earlier ones.
void DrawList::Visit(const Object& object, float alpha, const PixelRect& clip) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  // Opacity is settled in a pass of its own, so a group counts for the object's images and labels
  // wherever it stands among the components.
  for (const auto& c : object.Components())
    if (auto* group = dynamic_cast<PanelGroup*>(c.get())) alpha *= group->Alpha();
  if (alpha <= 0.002f) return;
  for (const auto& c : object.Components()) {
    if (auto* image = dynamic_cast<Image*>(c.get())) AddImage(object, *image, alpha, clip);
    else if (dynamic_cast<Label*>(c.get())) AddLabel(object, *c, alpha, clip);
  }
  // Only the children are cut to a scroll view's rectangle; its own image and label keep the outer
  // clip.
  PixelRect inner = clip;
  if (object.GetComponent<ScrollView>() || object.GetComponent<PagedScrollView>())
    inner = clip.Intersect(Outer(ToPixels(object.WorldRect())));
  if (inner.Empty()) return;
  for (const auto& child : object.Children()) Visit(*child, alpha, inner);
}

void DrawList::AddImage(const Object& object, const Component& component, float alpha, const PixelRect& clip) {
  const auto& image = static_cast<const Image&>(component);
  Color color = image.GetColor();
  if (auto* button = object.GetComponent<Button>()) {
    // A disabled button is faded and never darkened; a pressed one has its colour darkened, 255
    // becoming 204, with its alpha kept.
    if (!button->Interactable()) alpha *= 0.45f;
    else if (button->IsPressed())
      color = {uint8_t(color.r * 0.8f), uint8_t(color.g * 0.8f), uint8_t(color.b * 0.8f), color.a};
  }
  color.a = uint8_t(std::lround(color.a * alpha));
  // Leaving the item out changes the list's length, so the frame in which an image fades out or in
  // is redrawn whole.
  if (color.a == 0) return;
  Rect p = ToPixels(object.WorldRect());
  DrawItem item{DrawItem::Fill, &object, &component, p, clip, {}, {}, color};
  if (const auto& picture = image.GetPicture()) {
    // opaque stays empty here, so a picture never counts as covering what lies beneath it.
    item.kind = DrawItem::Picture;
    item.angle = object.Transform().Rotation().z;
    // The texture's address stands for the picture, so swapping it for another shows up as a
    // change.
    item.state = reinterpret_cast<uintptr_t>(picture.get());
    // A turned picture stays within the circle around its rectangle.
    float reach = item.angle != 0 ? std::hypot(p.w, p.h) / 2 : 0;
    Rect around = reach > 0 ? Rect{p.x + p.w / 2 - reach, p.y + p.h / 2 - reach, 2 * reach, 2 * reach} : p;
    item.bounds = Grown(Outer(around), 1, 1).Intersect(clip);
  } else {
    item.radius = image.CornerRadius() * scale_;
    item.bounds = Grown(Outer(p), 1, 1).Intersect(clip);
    // Inside its rounded corners, an opaque fill covers whatever was drawn before it; a square
    // one (drawn whole pixels, rounded to the nearest) all of its inner pixels.
    float inset = item.radius < 0.5f ? 0 : std::min({item.radius, p.w / 2, p.h / 2}) * 0.3f + 1;
    // A corner arc cuts in about 0.29 of its radius along the diagonal, so 0.3 plus a pixel stays
    // inside it: radius 20 gives an inset of 7.
    if (color.a == 255) item.opaque = Inner(p, inset).Intersect(clip);
  }
  if (!item.bounds.Empty()) items_.push_back(item);
}

void DrawList::AddLabel(const Object& object, const Component& component, float alpha, const PixelRect& clip) {
  const auto& label = static_cast<const Label&>(component);
  Rect p = ToPixels(object.WorldRect());
  // Text that fits may overhang its box by a little leading; text that cannot fit is cut there.
  int leading = int(std::ceil(label.FontSize() * scale_ * 0.2f)) + 1;
  // With font size 32 at scale 1 the leading is 8 pixels above and below, against 1 at the sides.
  PixelRect own = Grown(Outer(p), 1, leading).Intersect(clip);
  if (own.Empty()) return;
  uint8_t a = uint8_t(std::lround(255 * alpha));
  // Only the opacity is in the colour; the version stands for the label's own state when lists are
  // compared.
  items_.push_back({DrawItem::Text, &object, &component, p, own, own, {}, Color{255, 255, 255, a}, 0, 0, label.Version()});
  auto* field = object.GetComponentInParent<TextField>();
  if (field && field->IsFocused() && field->TextLabel() == &label) {
    PixelRect around = Grown(Outer(p), 2 * leading, leading).Intersect(clip);
    // The offset is kept plus one, so a caret before the first character has state 1, not the
    // default 0.
    items_.push_back({DrawItem::Caret, &object, field, p, around, around, {}, label.GetColor(), 0, 0, field->Caret() + 1});
  }
}

void DrawList::ChangedSince(const DrawList& previous, const PixelRect& output, std::vector<PixelRect>& regions) const {
  const auto& before = previous.items_;
  regions.clear();
  if (before.size() != items_.size()) {
    regions.push_back(output);
    return;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& now = items_[i];
    const DrawItem& was = before[i];
    // One item out of step means the later pairs may not match either, so comparing stops and
    // everything is redrawn.
    if (now.kind != was.kind || now.source != was.source) {
      regions.assign(1, output);
      return;
    }
    if (now == was) continue;
    // The old bounds count too, so that pixels an item has left are drawn again.
    PixelRect changed = now.bounds.Union(was.bounds);
    // Regions that touch become one; beyond a few, all become one.
    for (auto it = regions.begin(); it != regions.end();)
      if (!Grown(*it, 1, 1).Intersect(changed).Empty()) {
        // Growing by a pixel lets neighbours merge: 0 to 10 and 10 to 20 share no pixel, but 0 to
        // 11 overlaps the second.
        changed = changed.Union(*it);
        it = regions.erase(it);
      } else {
        ++it;
      }
    regions.push_back(changed);
    // The seventh region collapses them all into their common rectangle; later changes then join
    // it or start new regions.
    if (regions.size() > kMaxRegions) {
      PixelRect all;
      for (const auto& r : regions) all = all.Union(r);
      regions.assign(1, all);
    }
  }
}

// One later item must cover the whole visible part by itself; two that cover it only together do
// not count.
bool DrawList::Covered(size_t i, const PixelRect& region) const {
  PixelRect shown = items_[i].bounds.Intersect(region);
  // Outside the region there is nothing to draw, which counts as covered.
  if (shown.Empty()) return true;
  for (size_t k = i + 1; k < items_.size(); ++k)
    if (items_[k].opaque.Contains(shown)) return true;
  return false;
}

}  // namespace platform
