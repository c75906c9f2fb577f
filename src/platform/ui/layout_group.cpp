/*
 * Positions an object's children along one axis by walking them in order with a running cursor.
 * Arrange either hands over to ArrangeCentred or stacks from the leading edge and, when fitting,
 * sizes the object to the cursor's final value. Inactive and destroyed children take neither room
 * nor spacing.
 */
#include "platform/ui/layout_group.h"

#include "platform/scene/object.h"

namespace platform {

// Measures the whole stack first, then lays it out from minus half that length around the object's
// centre. Three children of length 20 with spacing 10 total 80, so the cursor starts at -40 and
// the middles fall at -30, 0 and 30. Padding and fitting play no part here.
void LayoutGroup::ArrangeCentred() {
  bool vertical = axis_ == Axis::Vertical;
  auto along = [vertical](Vec2 v) { return vertical ? v.y : v.x; };
  float total = 0;
  int count = 0;
  for (const auto& child : GetObject().Children())
    if (child->ActiveSelf() && !child->IsDestroyed()) total += along(child->Transform().SizeDelta()) + (count++ ? spacing_ : 0);
  constexpr Vec2 kCentre{0.5f, 0.5f};
  float cursor = -total / 2;
  for (const auto& child : GetObject().Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    auto& t = child->Transform();
    float length = along(t.SizeDelta());
    t.SetAnchors(kCentre, kCentre);
    t.SetPivot(kCentre);
    float middle = cursor + length / 2;
    // Only the coordinate along the axis is replaced; the child's own offset across it stays.
    t.SetAnchoredPosition(vertical ? Vec2{t.AnchoredPosition().x, middle} : Vec2{middle, t.AnchoredPosition().y});
    cursor += length + spacing_;
  }
}

void LayoutGroup::Arrange() {
  if (placement_ == Placement::Centre) {
    ArrangeCentred();
    return;
  }
  Object& self = GetObject();
  float cursor = padding_;
  bool first = true;
  for (const auto& child : self.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (!first) cursor += spacing_;
    first = false;
    auto& t = child->Transform();
    if (axis_ == Axis::Vertical) {
      float h = t.SizeDelta().y;
      // The anchors span the full width, so the size delta is an amount added to it: with padding
      // 10, a 300 wide object gives a child 280 wide, centred by its pivot.
      t.SetAnchors({0, 0}, {1, 0});
      t.SetPivot({0.5f, 0});
      t.SetAnchoredPosition({0, cursor});
      t.SetSizeDelta({-2 * padding_, h});
      cursor += h;
    } else {
      float w = t.SizeDelta().x;
      t.SetAnchors({0, 0}, {0, 1});
      t.SetPivot({0, 0.5f});
      t.SetAnchoredPosition({cursor, 0});
      t.SetSizeDelta({w, -2 * padding_});
      cursor += w;
    }
  }
  if (!fit_) return;
  // The closing padding completes the length: two children of 40 with spacing 5 and padding 10
  // give 10 + 40 + 5 + 40 + 10 = 105.
  cursor += padding_;
  auto& t = self.Transform();
  if (axis_ == Axis::Vertical) {
    // Both anchors are brought to the same edge on the stacking axis so that the size delta is the
    // length itself, not an addition to the parent's.
    t.SetAnchors({t.AnchorMin().x, 0}, {t.AnchorMax().x, 0});
    t.SetPivot({t.Pivot().x, 0});
    t.SetSizeDelta({t.SizeDelta().x, cursor});
  } else {
    t.SetAnchors({0, t.AnchorMin().y}, {0, t.AnchorMax().y});
    t.SetPivot({0, t.Pivot().y});
    t.SetSizeDelta({cursor, t.SizeDelta().y});
  }
}

}  // namespace platform
