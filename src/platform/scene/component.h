#pragma once
// A behaviour attached to an Object. The engine calls its hooks; none of them needs to call
// a base version.
//
//   Awake()     once, when its object is first active in the hierarchy (for a screen: after the
//               whole design is built, in hierarchy order; for an instance: at once)
//   OnEnable()  after Awake, and each time the object becomes active again
//   Start()     once, before its first Update
//   Update(dt)  every frame while active; dt is the scaled frame time in seconds
//   OnApplicationPause(paused)   the app went to the background (true) or came back (false)
//   OnDestroy() when the object is removed at the end of a frame
// A routine started here (StartRoutine) belongs to the component and dies with it.
// Exceptions escaping a hook are caught by the engine and logged as error lines; after one
// from Awake (see required_parts.h) the component never runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/routine.h"

namespace platform {

class Object;
class Engine;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *object_; }
  Engine& GetEngine() const;
  // True while the object is active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const;
  std::weak_ptr<Component> Weak() { return self_; }

  // Runs `routine` at once up to its first wait; it then resumes on the main loop.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update(float dt) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnDestroy() {}

  // Name shown by the automation dump and in error lines.
  virtual const char* TypeName() const { return "Component"; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  std::weak_ptr<Component> self_;
  bool awoken_ = false;
  bool started_ = false;
  bool failed_ = false;  // its Awake threw
  std::vector<Routine> routines_;
};

}  // namespace platform
