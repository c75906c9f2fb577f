#pragma once
// A button. Click handlers run when a press is released over the button; press, held (every
// frame while pressed) and release reports serve hold-to-repeat controls.
//
//   button.OnClick([this] { Confirm(); });                 // bound by the design, kept
//   button.AddListener([url] { OpenUrl(url); });           // added at run time
//   button.RemoveAllListeners();                           // drops the run-time ones only
//   button.OnPress(...); button.OnHeld(...); button.OnRelease(...);
// A button that is not interactable ignores the pointer and is drawn dimmed; a pressed one is
// drawn darker (through the image on the same object, if any).
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/input_router.h"

namespace platform {

class Button : public Component, public TapTarget, public PointerHandler {
 public:
  using Action = std::function<void()>;

  void OnClick(Action action) { designClick_.push_back(std::move(action)); }
  void AddListener(Action action) { runtimeClick_.push_back(std::move(action)); }
  void RemoveAllListeners() { runtimeClick_.clear(); }
  void OnPress(Action action) { press_.push_back(std::move(action)); }
  void OnHeld(Action action) { held_.push_back(std::move(action)); }
  void OnRelease(Action action) { release_.push_back(std::move(action)); }

  bool Interactable() const override { return interactable_; }
  void SetInteractable(bool interactable);
  bool IsPressed() const { return pressed_; }
  // Runs the click handlers as a completed tap would.
  void Click();

  bool CatchesTaps() const override { return true; }
  void OnPointerDown() override;
  void OnPointerHeld() override;
  void OnPointerUp(bool inside) override;
  void OnPointerCancel() override;
  const char* TypeName() const override { return "Button"; }

 private:
  void SetPressed(bool pressed);
  static void RunAll(const std::vector<Action>& actions);
  std::vector<Action> designClick_, runtimeClick_, press_, held_, release_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace platform
