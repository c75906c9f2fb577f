/*
 * Turns pointer reports into runs of handler lists, the design's click handlers ahead of those
 * added at run time. The pressed state changes before the handlers run, so they see the new one.
 */
#include "platform/ui/button.h"

#include "platform/core/dirty.h"

namespace platform {

void Button::RunAll(const std::vector<Action>& actions) {
  // Copied: a handler may load a screen, add handlers or destroy this button.
  auto copy = actions;
  for (auto& action : copy)
    if (action) action();
}

void Button::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  MarkDirty();
}

void Button::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  MarkDirty();
}

void Button::Click() {
  RunAll(designClick_);
  RunAll(runtimeClick_);
}

void Button::OnPointerDown() {
  SetPressed(true);
  RunAll(press_);
}

void Button::OnPointerHeld() {
  RunAll(held_);
}

void Button::OnPointerUp(bool inside) {
  SetPressed(false);
  // A release handler may free this button, so the weak reference is checked before Click uses its
  // members.
  auto weak = Weak();
  RunAll(release_);
  if (inside && !weak.expired()) Click();
}

void Button::OnPointerCancel() {
  // Hold-to-repeat controls still get their release, but no click follows.
  SetPressed(false);
  RunAll(release_);
}

}  // namespace platform
