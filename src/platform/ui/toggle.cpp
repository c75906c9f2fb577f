/*
 * Holds an on/off value that both taps and setters change through Apply, which updates the
 * checkmark, the group and then the handlers. A toggle refers to its group weakly and the group
 * lists plain pointers, so each toggle must leave the group before it dies.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/core/dirty.h"
#include "platform/scene/object.h"

namespace platform {

Toggle::~Toggle() {
  if (auto* group = Group()) group->Remove(this);
}

ToggleGroup* Toggle::Group() const { return static_cast<ToggleGroup*>(group_.lock().get()); }

void Toggle::Awake() {
  if (checkmark_) checkmark_->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (auto* old = Group()) old->Remove(this);
  group_ = group ? group->Weak() : std::weak_ptr<Component>();
  if (group) group->Add(this);
}

void Toggle::SetCheckmark(Object* checkmark) {
  checkmark_ = checkmark;
  if (checkmark_) checkmark_->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  if (on == isOn_) return;
  // Stored first, so handlers that read or set the toggle again see the new value.
  isOn_ = on;
  if (checkmark_) checkmark_->SetActive(on);
  MarkDirty();
  if (auto* group = Group(); on && group) group->TurnOthersOff(this);
  if (!notify) return;
  auto handlers = handlers_;
  for (auto& h : handlers) h(on);
}

void Toggle::OnPointerUp(bool inside) {
  if (!inside) return;
  // A tap therefore cannot leave a group with nothing on.
  if (Group() && isOn_) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Remove(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::TurnOthersOff(Toggle* on) {
  // Copied because handlers run inside the loop and may change the group's membership.
  auto toggles = toggles_;
  for (auto* t : toggles)
    if (t != on) t->SetIsOn(false);
}

}  // namespace platform
