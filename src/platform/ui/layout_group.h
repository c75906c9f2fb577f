#pragma once
// Stacks the active children of its object vertically or horizontally, with padding and
// spacing, during the engine's layout pass. Each child keeps its own size along the stacking
// axis and spans the object across it. With fitting on, the object grows to hold them all
// (a scroll view's content does this).
#include "platform/scene/component.h"

namespace platform {

class LayoutGroup : public Component {
 public:
  enum class Axis { Vertical, Horizontal };
  LayoutGroup(Axis axis, float spacing = 0, float padding = 0, bool fit = false)
      : axis_(axis), spacing_(spacing), padding_(padding), fit_(fit) {}

  // Places the children; called by the engine before their rectangles are resolved.
  void Arrange();
  const char* TypeName() const override { return "LayoutGroup"; }

 private:
  Axis axis_;
  float spacing_;
  float padding_;
  bool fit_;
};

}  // namespace platform
