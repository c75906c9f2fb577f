#pragma once
// A node of a screen: name, tag, active flag, rectangle, ordered children and components.
//
//   Object& panel = root.AddChild("Panel");
//   auto& label = panel.AddComponent<Label>("Olá");
//   Label* same = panel.GetComponent<Label>();
//
// Children are owned by their parent; anything kept across frames holds a Weak() handle, which
// expires when the object is removed. Destroy() is deferred to the end of the frame, but the
// object stops receiving callbacks and taps at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"

namespace platform {

class Engine;

// A template builds a subtree into the object it is given.
using Template = std::function<void(Object&)>;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  RectTransform& Transform() { return transform_; }
  const RectTransform& Transform() const { return transform_; }
  // The rectangle on the canvas, as of the last layout pass.
  const Rect& WorldRect() const { return worldRect_; }

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const;

  Object* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<Object>>& Children() const { return children_; }
  Object& AddChild(std::string name);
  int SiblingIndex() const;
  void SetAsLastSibling();
  // Path of names from the screen root, for diagnostics ("Canvas/Dialog/Ok").
  std::string Path() const;
  // First descendant (depth first) with this name, or null.
  Object* FindChild(std::string_view name);

  Engine& GetEngine() const { return engine_; }
  std::weak_ptr<Object> Weak() { return weak_from_this(); }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(component);
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Components of type T on this object and its active descendants, hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren() const {
    std::vector<T*> out;
    ForEachActive([&out](const Object& o) {
      for (const auto& c : o.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  // Visits this object and every active descendant, depth first, in hierarchy order.
  void ForEachActive(const std::function<void(const Object&)>& visit) const;

 private:
  friend class Engine;
  void Attach(std::shared_ptr<Component> component);
  void PropagateActivation(bool nowActive);

  Engine& engine_;
  std::string name_;
  std::string tag_;
  RectTransform transform_;
  Rect worldRect_{};
  bool active_ = true;
  bool destroying_ = false;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace platform
