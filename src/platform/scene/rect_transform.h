#pragma once
// An object's rectangle in design units, laid out against its parent's rectangle.
//
//   anchors (0..1 of the parent, y down) pick a point or a span of the parent; the pivot is
//   the point of the object placed at the anchors plus the anchored position; the size delta
//   adds to the anchors' span (with point anchors it is the size itself).
//
//   obj.Transform().Place({0.5f, 0}, {0.5f, 0}, {0, 120}, {600, 90});   // centred, 120 down
//   obj.Transform().Stretch();                                            // fill the parent
// Every setter marks the screen for redraw.
#include "platform/core/geometry.h"

namespace platform {

class RectTransform {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return position_; }
  Vec2 SizeDelta() const { return size_; }
  Vec3 Rotation() const { return rotation_; }

  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetAnchoredX(float x) { SetAnchoredPosition({x, position_.y}); }
  void SetAnchoredY(float y) { SetAnchoredPosition({position_.x, y}); }
  void SetSizeDelta(Vec2 size);
  void SetRotation(Vec3 degrees);

  // Point anchors at `anchor`, pivot at the same point.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Anchors span the whole parent, inset by `inset` on each side.
  void Stretch(float inset = 0);
  // Spans the parent's width at the top (or bottom with anchorY 1), `height` tall.
  void StretchWidth(float anchorY, float y, float height, float insetX = 0);

  // The rectangle inside `parent` (both in design units of the canvas).
  Rect Resolve(const Rect& parent) const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 position_{};
  Vec2 size_{100, 100};
  Vec3 rotation_{};
};

}  // namespace platform
