/*
 * Stores an object's anchors, pivot, offset and size, and turns them into a rectangle when given
 * the parent's. Setters return early on an equal value, so repeating a layout each frame requests
 * no redraw.
 */
#include "platform/scene/rect_transform.h"

#include "platform/core/dirty.h"

namespace platform {

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty();
}

void RectTransform::SetPivot(Vec2 pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  MarkDirty();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  if (position == position_) return;
  position_ = position;
  MarkDirty();
}

void RectTransform::SetSizeDelta(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  MarkDirty();
}

void RectTransform::SetRotation(Vec3 degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  MarkDirty();
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  SetAnchors(anchor, anchor);
  SetPivot(anchor);
  SetAnchoredPosition(position);
  SetSizeDelta(size);
}

void RectTransform::Stretch(float inset) {
  SetAnchors({0, 0}, {1, 1});
  SetPivot({0.5f, 0.5f});
  SetAnchoredPosition({0, 0});
  // The size is added to the anchors' span, so it is negative: inset 10 in a parent 1000 wide
  // gives 980, starting at 10.
  SetSizeDelta({-2 * inset, -2 * inset});
}

void RectTransform::StretchWidth(float anchorY, float y, float height, float insetX) {
  SetAnchors({0, anchorY}, {1, anchorY});
  SetPivot({0.5f, anchorY});
  SetAnchoredPosition({0, y});
  SetSizeDelta({-2 * insetX, height});
}

Rect RectTransform::Resolve(const Rect& parent) const {
  float ax0 = parent.x + anchorMin_.x * parent.w;
  float ax1 = parent.x + anchorMax_.x * parent.w;
  float ay0 = parent.y + anchorMin_.y * parent.h;
  float ay1 = parent.y + anchorMax_.y * parent.h;
  // With point anchors the span is zero. Place({0.5, 0}, {0, 120}, {600, 90}) in a 1000-wide
  // parent at the origin gives w 600 and px 500, so the left edge is 500 - 300 = 200 and the top
  // is 120.
  float w = (ax1 - ax0) + size_.x;
  float h = (ay1 - ay0) + size_.y;
  float px = ax0 + (ax1 - ax0) * pivot_.x + position_.x;
  float py = ay0 + (ay1 - ay0) * pivot_.y + position_.y;
  return {px - w * pivot_.x, py - h * pivot_.y, w, h};
}

}  // namespace platform
