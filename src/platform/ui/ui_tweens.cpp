/*
 * Starts tweens on the current engine's runner, giving each a weak owner, a getter, a target
 * value, a duration and a setter.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"

namespace platform {

TweenRunner::Handle FadeTo(PanelGroup& group, float alpha, float duration) {
  // The lambdas hold a plain pointer, which is sound only because the owner passed to Run is the
  // same object; change one and the other must follow.
  PanelGroup* g = &group;
  return Engine::Current().Tweens().Run(group.Weak(), [g] { return g->Alpha(); }, alpha, duration,
                                        [g](float v) { g->SetAlpha(v); });
}

TweenRunner::Handle FadeTo(Image& image, float alpha, float duration) {
  Image* i = &image;
  return Engine::Current().Tweens().Run(image.Weak(), [i] { return i->Alpha(); }, alpha, duration,
                                        [i](float v) { i->SetAlpha(v); });
}

TweenRunner::Handle MoveAnchoredX(Object& object, float x, float duration) {
  Object* o = &object;
  return Engine::Current().Tweens().Run(object.Weak(), [o] { return o->Transform().AnchoredPosition().x; }, x,
                                        duration, [o](float v) { o->Transform().SetAnchoredX(v); });
}

}  // namespace platform
