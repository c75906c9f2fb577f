#pragma once
// A vertical scroll view on a viewport object: its content (the first child) moves up and down
// under drags and the mouse wheel, clamped to its height, and is clipped to the viewport.
// The content's height is its rectangle's height (a VerticalLayout with fitting sets it).
#include "platform/scene/component.h"
#include "platform/ui/input_router.h"

namespace platform {

class ScrollView : public Component, public TapTarget, public DragHandler {
 public:
  Object* Content() const;
  float Offset() const;
  // Scrolls so that the content's top is `offset` units above the viewport's top.
  void SetOffset(float offset);
  float MaxOffset() const;

  bool CatchesTaps() const override { return true; }
  void OnDrag(Vec2 delta) override { SetOffset(Offset() - delta.y); }
  void OnWheel(float delta) override { SetOffset(Offset() - delta * 60); }
  const char* TypeName() const override { return "ScrollView"; }
};

}  // namespace platform
