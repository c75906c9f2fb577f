#pragma once
// An on/off toggle. Setting the value raises the value-changed handlers when it changes.
// Toggles sharing a ToggleGroup exclude each other: turning one on turns the others off
// (raising their handlers); a tap on the one that is on leaves it on.
//
//   auto& t = obj.AddComponent<Toggle>(true);
//   t.SetGroup(&group); t.SetCheckmark(&checkObject); t.OnValueChanged([](bool on) { ... });
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/input_router.h"

namespace platform {

class Object;
class ToggleGroup;

class Toggle : public Component, public TapTarget, public PointerHandler {
 public:
  explicit Toggle(bool isOn = false) : isOn_(isOn) {}
  ~Toggle() override;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnValueChanged(std::function<void(bool)> handler) { handlers_.push_back(std::move(handler)); }
  void SetGroup(ToggleGroup* group);
  // An object shown exactly while the toggle is on.
  void SetCheckmark(Object* checkmark);

  bool Interactable() const override { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool CatchesTaps() const override { return true; }
  void OnPointerUp(bool inside) override;
  void Awake() override;
  const char* TypeName() const override { return "Toggle"; }

 private:
  void Apply(bool on, bool notify);
  bool isOn_;
  bool interactable_ = true;
  ToggleGroup* Group() const;
  std::weak_ptr<Component> group_;
  Object* checkmark_ = nullptr;
  std::vector<std::function<void(bool)>> handlers_;
};

class ToggleGroup : public Component {
 public:
  void Add(Toggle* toggle) { toggles_.push_back(toggle); }
  void Remove(Toggle* toggle);
  // Turns every other toggle of the group off.
  void TurnOthersOff(Toggle* on);
  const char* TypeName() const override { return "ToggleGroup"; }

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace platform
