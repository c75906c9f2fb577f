#pragma once
// Stacks the active children of its object vertically or horizontally, with padding and
// spacing, during the engine's layout pass. Each child keeps its own size along the stacking
// axis and spans the object across it. With fitting on, the object grows to hold them all
// (a scroll view's content does this). A centred stack keeps each child's own size both ways
// and places the group in the middle of the object (a row of stars or page markers).
#include "platform/scene/component.h"

namespace platform {

class LayoutGroup : public Component {
 public:
  enum class Axis { Vertical, Horizontal };
  enum class Placement { Stretch, Centre };
  LayoutGroup(Axis axis, float spacing = 0, float padding = 0, bool fit = false, Placement placement = Placement::Stretch)
      : axis_(axis), spacing_(spacing), padding_(padding), fit_(fit), placement_(placement) {}

  // Places the children; called by the engine before their rectangles are resolved.
  void Arrange();
  void ArrangeCentred();
  const char* TypeName() const override { return "LayoutGroup"; }

 private:
  Axis axis_;
  float spacing_;
  float padding_;
  bool fit_;
  Placement placement_;
};

}  // namespace platform
