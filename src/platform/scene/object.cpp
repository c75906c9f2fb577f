/*
 * Implements the object tree of a screen: links between parents, children and components,
 * activation, and depth-first searches. An object counts as active only when neither it nor an
 * ancestor is switched off or being destroyed, so activity is worked out by walking up the parents
 * rather than stored. Switching an object on hands its subtree to the engine to wake, while
 * switching it off runs OnDisable here under the engine's guard.
 */
#include "platform/scene/object.h"

#include "platform/core/dirty.h"
#include "platform/scene/engine.h"

namespace platform {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }

bool Component::IsActiveAndEnabled() const { return object_ && object_->ActiveInHierarchy(); }

void Component::StartRoutine(Routine routine) {
  routines_.push_back(std::move(routine));
  // The vector may grow while the routine runs (it starts another one): advance by index.
  size_t index = routines_.size() - 1;
  GetEngine().Guard("routine", this, [&] { routines_[index].Advance(); });
}

void Component::StopAllRoutines() { routines_.clear(); }

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroying_) return false;
  return true;
}

bool Object::IsDestroyed() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->destroying_) return true;
  return false;
}

void Object::SetActive(bool active) {
  if (active == active_) return;
  // Compares the state in the whole hierarchy before and after the flag changes: under a hidden
  // parent both are false, so the flag is stored but no component is called.
  bool wasActive = ActiveInHierarchy();
  active_ = active;
  MarkDirty();
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

void Object::PropagateActivation(bool nowActive) {
  if (nowActive) {
    engine_.Wake(*this);
    return;
  }
  // This object is inactive now, so visit its subtree as if it were still shown.
  active_ = true;
  auto disabled = GetComponentsInChildren<Component>();
  // Restored before the callbacks, so OnDisable already sees the object as inactive.
  active_ = false;
  for (auto* c : disabled) engine_.Guard("OnDisable", c, [c] { c->OnDisable(); });
}

Object& Object::AddChild(std::string name) {
  auto child = std::make_shared<Object>(engine_, std::move(name));
  child->parent_ = this;
  children_.push_back(child);
  MarkDirty();
  return *child;
}

int Object::SiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return int(i);
  return -1;
}

void Object::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int index = SiblingIndex();
  if (index < 0 || size_t(index) + 1 == siblings.size()) return;
  // This extra reference keeps the object alive while erase drops the parent's one.
  auto self = siblings[index];
  siblings.erase(siblings.begin() + index);
  siblings.push_back(std::move(self));
  MarkDirty();
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Object* Object::FindChild(std::string_view name) {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (auto* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

void Object::Attach(std::shared_ptr<Component> component) {
  // The link is made after the component's constructor has run, so a constructor can't reach its
  // object.
  component->object_ = this;
  component->self_ = component;
  components_.push_back(std::move(component));
}

void Object::ForEachActive(const std::function<void(const Object&)>& visit) const {
  // Ancestors are not checked, so a visit started below a hidden parent still runs.
  if (!active_ || destroying_) return;
  visit(*this);
  for (const auto& child : children_) child->ForEachActive(visit);
}

}  // namespace platform
