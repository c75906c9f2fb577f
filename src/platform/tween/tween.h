#pragma once
// The tweening facility: a value moved over a duration with the default easing (ease-out
// quad), and an optional step run once when it ends.
//
//   FadeTo(group, 1, 0.1f).OnComplete([this] { group.SetAcceptsInput(true); });
//   MoveAnchoredX(sidebar, 0, 0.5f).OnComplete([this] { opened_ = true; });
//
// Tweens advance once per frame, after the routines. A tween started in frame F counts its
// time from F, so a 0.1 s tween at 60 frames per second ends (and runs its step) on the sixth
// frame after F. A tween whose target was destroyed ends silently, without its step.
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class PanelGroup;
class Image;
class Object;

float EaseOutQuad(float t);

class TweenRunner {
 public:
  class Handle {
   public:
    Handle() = default;
    // The step run when the tween ends; replaces an earlier one.
    Handle& OnComplete(std::function<void()> step);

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

// The conveniences the screens use; each runs on the current engine's runner.
TweenRunner::Handle FadeTo(PanelGroup& group, float alpha, float duration);
TweenRunner::Handle FadeTo(Image& image, float alpha, float duration);
TweenRunner::Handle MoveAnchoredX(Object& object, float x, float duration);

}  // namespace platform
