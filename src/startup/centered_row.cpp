/*
 * Computes the row's total width in one pass over the shown children and places them in a second
 * pass. Both passes must use the same filter, or the group would sit off centre. The work is
 * repeated on each update, so a child that is shown, hidden or resized is picked up at the next
 * one.
 */
#include "startup/centered_row.h"

#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
bool Shown(const Object& child) { return child.ActiveSelf() && !child.IsDestroyed(); }
}  // namespace

void CenteredRow::Update(float) {
  float total = 0;
  int count = 0;
  for (const auto& child : GetObject().Children())
    if (Shown(*child)) total += child->Transform().SizeDelta().x + (count++ ? spacing_ : 0);

  constexpr Vec2 kCentre{0.5f, 0.5f};
  // Three children of width 18 with spacing 14 total 82, so left starts at -41 and the centres
  // land at -32, 0 and 32.
  float left = -total / 2;
  for (const auto& child : GetObject().Children()) {
    if (!Shown(*child)) continue;
    auto& t = child->Transform();
    float width = t.SizeDelta().x;
    // Setters mark the screen for redraw, so only changes are written.
    if (t.AnchorMin() != kCentre || t.AnchorMax() != kCentre) t.SetAnchors(kCentre, kCentre);
    if (t.Pivot() != kCentre) t.SetPivot(kCentre);
    // Only x is computed; the child keeps its own height in the row.
    Vec2 position{left + width / 2, t.AnchoredPosition().y};
    if (t.AnchoredPosition() != position) t.SetAnchoredPosition(position);
    left += width + spacing_;
  }
}

}  // namespace Vessora::Tallykeep::V2
