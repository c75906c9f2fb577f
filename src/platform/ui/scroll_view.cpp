/*
 * Stores no scroll position: the offset is the content's anchored y with its sign flipped.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>

#include "platform/scene/object.h"

namespace platform {

Object* ScrollView::Content() const {
  auto& children = GetObject().Children();
  return children.empty() ? nullptr : children.front().get();
}

float ScrollView::Offset() const {
  auto* content = Content();
  return content ? -content->Transform().AnchoredPosition().y : 0;
}

float ScrollView::MaxOffset() const {
  auto* content = Content();
  if (!content) return 0;
  return std::max(0.0f, content->WorldRect().h - GetObject().WorldRect().h);
}

void ScrollView::SetOffset(float offset) {
  auto* content = Content();
  if (!content) return;
  // With content 900 high in a viewport of 600, an offset of 400 is clamped to 300 and stored as y
  // = -300.
  content->Transform().SetAnchoredY(-std::clamp(offset, 0.0f, MaxOffset()));
}

}  // namespace platform
