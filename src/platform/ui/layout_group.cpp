#include "platform/ui/layout_group.h"

#include "platform/scene/object.h"

namespace platform {

void LayoutGroup::Arrange() {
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
  cursor += padding_;
  auto& t = self.Transform();
  if (axis_ == Axis::Vertical) {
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
