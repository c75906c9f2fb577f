#pragma once
// A panel group: opacity multiplied down the tree, whether taps stop at the panel (blocks
// input) and whether its controls respond (accepts input). See input_router.h.
#include "platform/scene/component.h"

namespace platform {

class PanelGroup : public Component {
 public:
  PanelGroup(float alpha = 1, bool acceptsInput = true, bool blocksInput = true)
      : alpha_(alpha), acceptsInput_(acceptsInput), blocksInput_(blocksInput) {}

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool AcceptsInput() const { return acceptsInput_; }
  void SetAcceptsInput(bool accepts) { acceptsInput_ = accepts; }
  bool BlocksInput() const { return blocksInput_; }
  void SetBlocksInput(bool blocks) { blocksInput_ = blocks; }

  // Product of the alphas of every group at or above `object`.
  static float EffectiveAlpha(const Object& object);
  const char* TypeName() const override { return "PanelGroup"; }

 private:
  float alpha_;
  bool acceptsInput_;
  bool blocksInput_;
};

}  // namespace platform
