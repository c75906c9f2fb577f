/*
 * Moves floats towards a target along an ease-out curve. Run stores an item with its start value
 * and start time; Advance derives each value from the time elapsed, passes it to the item's apply
 * and drops finished items after the pass. A Handle shares the item with the runner, so a step can
 * still be attached after Run returns.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/dirty.h"
#include "platform/scene/engine.h"

namespace platform {

struct TweenRunner::Handle::Item {
  std::weak_ptr<void> alive;
  std::function<float()> from;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  std::weak_ptr<void> stepOwner;
  float start = 0;
  float to = 0;
  float duration = 0;
  double startTime = -1;
  bool done = false;
};

float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

TweenRunner::Handle& TweenRunner::Handle::OnComplete(std::weak_ptr<void> owner, std::function<void()> step) {
  if (!item_) return *this;
  item_->stepOwner = std::move(owner);
  item_->onComplete = std::move(step);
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
  // An expired target is not read; the item is queued all the same and the next Advance discards
  // it.
  if (!item->alive.expired()) item->start = item->from();
  items_.push_back(item);
  MarkDirty();
  return Handle(item);
}

void TweenRunner::Advance(double now) {
  // A copy is walked because apply or a step may call Run, which grows items_; tweens added that
  // way wait for the next Advance.
  running_.assign(items_.begin(), items_.end());
  for (auto& item : running_) {
    if (item->done) continue;
    if (item->alive.expired()) {
      item->done = true;
      continue;
    }
    float t = item->duration <= 0 ? 1.0f : float((now - item->startTime) / item->duration);
    // Rounding in the time must not cost another frame, so the last 0.01% counts as the end.
    if (t >= 1.0f - 1e-4f) t = 1.0f;
    float value = item->start + (item->to - item->start) * EaseOutQuad(std::max(0.0f, t));
    auto apply = item->apply;
    Engine::Current().Guard("tween", nullptr, [&] { apply(value); });
    if (t < 1.0f) continue;
    item->done = true;
    auto step = std::move(item->onComplete);
    if (step && !item->stepOwner.expired()) Engine::Current().Guard("tween step", nullptr, step);
  }
  running_.clear();
  std::erase_if(items_, [](const auto& item) { return item->done; });
}

}  // namespace platform
