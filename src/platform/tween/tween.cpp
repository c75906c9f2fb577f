#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/dirty.h"
#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"

namespace platform {

struct TweenRunner::Handle::Item {
  std::weak_ptr<void> alive;
  std::function<float()> from;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  float start = 0;
  float to = 0;
  float duration = 0;
  double startTime = -1;
  bool done = false;
};

float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

TweenRunner::Handle& TweenRunner::Handle::OnComplete(std::function<void()> step) {
  if (item_) item_->onComplete = std::move(step);
  return *this;
}

TweenRunner::Handle TweenRunner::Run(std::weak_ptr<void> alive, std::function<float()> from, float to,
                                     float duration, std::function<void(float)> apply) {
  auto item = std::make_shared<Handle::Item>();
  item->alive = std::move(alive);
  item->from = std::move(from);
  item->apply = std::move(apply);
  item->to = to;
  item->duration = duration;
  item->startTime = Engine::HasCurrent() ? Engine::Current().Time() : 0;
  if (!item->alive.expired()) item->start = item->from();
  items_.push_back(item);
  MarkDirty();
  return Handle(item);
}

void TweenRunner::Advance(double now) {
  running_.assign(items_.begin(), items_.end());
  for (auto& item : running_) {
    if (item->done) continue;
    if (item->alive.expired()) {
      item->done = true;
      continue;
    }
    float t = item->duration <= 0 ? 1.0f : float((now - item->startTime) / item->duration);
    if (t >= 1.0f - 1e-4f) t = 1.0f;
    float value = item->start + (item->to - item->start) * EaseOutQuad(std::max(0.0f, t));
    auto apply = item->apply;
    Engine::Current().Guard("tween", nullptr, [&] { apply(value); });
    if (t < 1.0f) continue;
    item->done = true;
    if (auto step = std::move(item->onComplete)) Engine::Current().Guard("tween step", nullptr, step);
  }
  running_.clear();
  std::erase_if(items_, [](const auto& item) { return item->done; });
}

TweenRunner::Handle FadeTo(PanelGroup& group, float alpha, float duration) {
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
