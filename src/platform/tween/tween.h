#pragma once
// The tweening facility: a value moved over a duration with the default easing (ease-out
// quad), and an optional step run once when it ends, bound to the component that owns it.
//
//   runner.Run(target.Weak(), [&] { return target.Value(); }, 1, 0.1f, [&](float v) { target.Set(v); })
//       .OnComplete(Weak(), [this] { opened_ = true; });
//
// Tweens advance once per frame, after the routines. A tween started in frame F counts its
// time from F, so a 0.1 s tween at 60 frames per second ends (and runs its step) on the sixth
// frame after F. A tween whose target was destroyed ends silently, without its step; a step
// whose owner is gone never runs. The fades and moves of UI elements are in ui/ui_tweens.h.
#include <functional>
#include <memory>
#include <vector>

namespace platform {

float EaseOutQuad(float t);

class TweenRunner {
 public:
  class Handle {
   public:
    Handle() = default;
    // The step run when the tween ends, only while `owner` lives; replaces an earlier one.
    Handle& OnComplete(std::weak_ptr<void> owner, std::function<void()> step);

   private:
    friend class TweenRunner;
    struct Item;
    explicit Handle(std::shared_ptr<Item> item) : item_(std::move(item)) {}
    std::shared_ptr<Item> item_;
  };

  // Moves a value from `from()` (read when the tween starts) to `to`; `apply` receives every
  // intermediate value. `alive` expires with the target.
  Handle Run(std::weak_ptr<void> alive, std::function<float()> from, float to, float duration,
             std::function<void(float)> apply);

  // Called by the engine once per frame with its scaled time.
  void Advance(double now);
  bool Busy() const { return !items_.empty(); }

 private:
  std::vector<std::shared_ptr<Handle::Item>> items_;
  std::vector<std::shared_ptr<Handle::Item>> running_;  // reused every frame
};

}  // namespace platform
