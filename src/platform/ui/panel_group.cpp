/*
 * Keeps a group's opacity between 0 and 1 and combines it with that of the groups above.
 */
#include "platform/ui/panel_group.h"

#include <algorithm>

#include "platform/core/dirty.h"
#include "platform/scene/object.h"

namespace platform {

void PanelGroup::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  MarkDirty();
}

// Walks up to the root including `object` itself; 0.5 inside 0.5 gives 0.25.
float PanelGroup::EffectiveAlpha(const Object& object) {
  float alpha = 1;
  for (const Object* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (auto* g = dynamic_cast<const PanelGroup*>(c.get())) alpha *= g->Alpha();
  return alpha;
}

}  // namespace platform
