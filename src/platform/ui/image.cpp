/*
 * Holds how an image looks and marks the scene dirty when a setter changes it; an equal colour is
 * skipped. The two sizing methods write the object's size delta instead, and only when it is
 * anchored at one point, since otherwise the anchors also shape the size.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dirty.h"
#include "platform/scene/object.h"

namespace platform {

void Image::SetPicture(std::shared_ptr<Picture> picture) {
  picture_ = std::move(picture);
  MarkDirty();
}

void Image::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  MarkDirty();
}

void Image::SetAlpha(float alpha) {
  Color c = color_;
  // Rounded to the nearest step, so 0.5 becomes 128; Alpha then reads back 128/255, not exactly
  // 0.5.
  c.a = uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  SetColor(c);
}

void Image::SetCornerRadius(float radius) {
  cornerRadius_ = radius;
  MarkDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  preserveAspect_ = preserve;
  MarkDirty();
}

namespace {

// Only an object anchored at one point takes its size from its size delta.
bool SizedByDelta(const RectTransform& t) {
  return t.AnchorMax().x == t.AnchorMin().x && t.AnchorMax().y == t.AnchorMin().y;
}

}  // namespace

void Image::SetNativeSize() {
  if (!picture_) return;
  auto& t = GetObject().Transform();
  if (SizedByDelta(t)) t.SetSizeDelta({float(picture_->Width()), float(picture_->Height())});
}

void Image::SetNativeSizeWithinSlot() {
  if (!picture_ || picture_->Width() <= 0 || picture_->Height() <= 0) return;
  auto& t = GetObject().Transform();
  if (!SizedByDelta(t)) return;
  const Vec2 slot = t.SizeDelta();
  // The cap of 1 prevents enlarging. A 400x200 picture in a 100x100 slot gets min(1, 0.25, 0.5) =
  // 0.25, hence 100x50.
  const float scale = std::min({1.0f, slot.x / float(picture_->Width()), slot.y / float(picture_->Height())});
  t.SetSizeDelta({std::round(picture_->Width() * scale), std::round(picture_->Height() * scale)});
}

}  // namespace platform
