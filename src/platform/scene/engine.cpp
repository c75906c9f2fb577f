/*
 * Drives the scene: a step advances scaled time, delivers network replies, runs starts, updates,
 * routines and tweens, then removes destroyed objects, changes the screen and lays out the trees.
 * Destroy and LoadScreen only note the request, which is carried out at that late point, so hooks
 * can call them in the middle of a pass. Hooks run through Guard, which turns an exception into a
 * log line. The current engine is a file-level pointer, through which SceneTime() serves waits
 * that hold no engine.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/dirty.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/scene/frame_time.h"
#include "platform/ui/layout_group.h"

namespace platform {
namespace {
Engine* current = nullptr;
}  // namespace

double SceneTime() { return current ? current->Time() : 0; }

void ScreenRegistry::Register(std::string name, Design design) { designs_[std::move(name)] = std::move(design); }

const ScreenRegistry::Design* ScreenRegistry::Find(std::string_view name) const {
  auto it = designs_.find(name);
  return it == designs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScreenRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, design] : designs_) names.push_back(name);
  return names;
}

// Engines nest: each remembers the one before it and its destructor puts that one back, so they
// must be destroyed in reverse order of creation.
Engine::Engine(Device& device) : device_(device), input_(*this), previous_(current) { current = this; }

Engine::~Engine() {
  // Components may reach the engine while they are destroyed.
  screenRoot_.reset();
  keptRoots_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// False when `fn` threw, so that a caller can react as Wake does; the exception goes no further
// and the next hook still runs.
bool Engine::Guard(const char* what, const Component* source, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + (source ? source->TypeName() : "engine") + " " + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Exception in ") + (source ? source->TypeName() : "engine") + " " + what);
  }
  return false;
}

// Of several requests in one frame the last wins.
void Engine::LoadScreen(std::string name) { pendingScreen_ = std::move(name); }

void Engine::LoadScreenNow(std::string_view name) {
  // An older request would otherwise replace this screen at the end of the step.
  pendingScreen_.reset();
  BuildScreen(name);
}

void Engine::BuildScreen(std::string_view name) {
  const auto* design = screens_.Find(name);
  if (!design) {
    Log::Error("Unknown screen: " + std::string(name));
    return;
  }
  if (screenRoot_) {
    // Moved out of the member, so Roots() no longer lists the old screen while its OnDestroy hooks
    // run; it is released at the end of this block, before the new root exists.
    auto old = std::move(screenRoot_);
    auto components = old->GetComponentsInChildren<Component>();
    old->destroying_ = true;
    for (auto* c : components) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
  }
  currentScreen_ = std::string(name);
  screenRoot_ = std::make_shared<Object>(*this, "Canvas");
  screenRoot_->Transform().Stretch();
  Guard("design", nullptr, [&] { (*design)(*screenRoot_); });
  // Before Wake, so that Awake and OnEnable already find resolved rectangles.
  Layout();
  Wake(*screenRoot_);
  MarkDirty();
}

void Engine::Wake(Object& subtreeRoot) {
  if (!subtreeRoot.ActiveInHierarchy()) return;
  auto components = subtreeRoot.GetComponentsInChildren<Component>();
  for (auto* c : components) {
    if (!c->object_->ActiveInHierarchy()) continue;  // an earlier Awake hid or destroyed it
    if (!c->awoken_) {
      // Set before the call, so a nested Wake of the same object does not run Awake twice.
      c->awoken_ = true;
      c->failed_ = !Guard("Awake", c, [c] { c->Awake(); });
    }
    // Asked again because this component's own Awake may have hidden its object.
    if (!c->failed_ && c->object_->ActiveInHierarchy()) Guard("OnEnable", c, [c] { c->OnEnable(); });
  }
}

Object* Engine::FindWithTag(std::string_view tag) const {
  Object* found = nullptr;
  for (auto* root : Roots())
    root->ForEachActive([&](const Object& o) {
      // The first match is kept, and the screen's tree is searched before the kept roots.
      if (!found && o.Tag() == tag) found = const_cast<Object*>(&o);
    });
  return found;
}

Object* Engine::FindByName(std::string_view name) const {
  Object* found = nullptr;
  for (auto* root : Roots())
    root->ForEachActive([&](const Object& o) {
      if (o.Name() == name) found = const_cast<Object*>(&o);
    });
  return found;
}

void Engine::KeepAcrossScreens(Object& object) {
  Object* parent = object.Parent();
  if (!parent) return;
  auto& siblings = parent->children_;
  int index = object.SiblingIndex();
  // This copy owns the object while it is in neither list; erasing the parent's entry could free
  // it otherwise.
  auto self = siblings[index];
  siblings.erase(siblings.begin() + index);
  self->parent_ = nullptr;
  keptRoots_.push_back(std::move(self));
}

void Engine::Destroy(Object& object) {
  object.destroying_ = true;
  pendingDestroy_.push_back(object.Weak());
  MarkDirty();
}

Object& Engine::Instantiate(const Template& tmpl, Object& parent, std::string name) {
  Object& instance = parent.AddChild(std::move(name));
  Guard("template", nullptr, [&] { tmpl(instance); });
  // Resolved against the parent's present rectangle, so the hooks see a usable one before the
  // step's Layout.
  Resolve(instance, parent.WorldRect());
  Wake(instance);
  return instance;
}

Object& Engine::InstantiateKept(const Template& tmpl, std::string name) {
  // The reference is to the heap object, not the vector's slot, so it holds when a hook adds more
  // kept roots.
  Object& root = *keptRoots_.emplace_back(std::make_shared<Object>(*this, std::move(name)));
  root.Transform().Stretch();
  Guard("template", nullptr, [&] { tmpl(root); });
  Resolve(root, Rect{0, 0, kDesignWidth, kDesignHeight});
  Wake(root);
  return root;
}

std::vector<Object*> Engine::Roots() const {
  std::vector<Object*> roots;
  if (screenRoot_) roots.push_back(screenRoot_.get());
  for (const auto& kept : keptRoots_) roots.push_back(kept.get());
  return roots;
}

void Engine::Step(float dt) {
  Engine* outer = current;
  current = this;
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  // Requests last for one step: whoever still needs a timed frame asks again during this one.
  requestedFrame_ = Awaiting::kNever;
  input_.Tick();
  // Polled before RunRoutines, so a routine awaiting a reply delivered here resumes in this same
  // step.
  HttpClient::Shared().Poll(0);
  RunStarts();
  RunUpdates(deltaTime_);
  RunRoutines();
  tweens_.Advance(time_);
  FlushDestroys();
  if (pendingScreen_) {
    std::string name = std::move(*pendingScreen_);
    // Emptied before building, so a LoadScreen from the new screen's Awake survives for the next
    // step.
    pendingScreen_.reset();
    BuildScreen(name);
  }
  Layout();
  current = outer;
}

void Engine::RequestFrameIn(double seconds) { requestedFrame_ = std::min(requestedFrame_, time_ + seconds); }

double Engine::SecondsUntilDue() const {
  if (tweens_.Busy()) return 0;
  double due = requestedFrame_;
  ForEachRoot([&](Object& root) {
    root.ForEachActive([&](const Object& o) {
      for (const auto& c : o.components_)
        for (const auto& routine : c->routines_) due = std::min(due, routine.DueTime());
    });
  });
  // Tested before the division below, which would distort the marker.
  if (due >= Awaiting::kNever) return Awaiting::kNever;
  // Scene time runs at the time scale; a paused scene has nothing due.
  if (timeScale_ <= 0) return Awaiting::kNever;
  // Scene seconds become real ones: due at 12, now 10, at scale 0.5 gives 4. An overdue time, such
  // as the 0 of a routine polled every frame, gives 0.
  return std::max(0.0, (due - time_) / timeScale_);
}

void Engine::RunStarts() {
  frameComponents_.clear();
  ForEachRoot([this](Object& root) {
    root.ForEachActive([this](const Object& o) {
      for (const auto& c : o.components_)
        if (c->awoken_ && !c->started_ && !c->failed_) frameComponents_.push_back(c.get());
    });
  });
  // The list was gathered beforehand, so objects added by a Start wait for the next step.
  for (size_t i = 0; i < frameComponents_.size(); ++i) {
    Component* c = frameComponents_[i];
    // An earlier Start may have hidden this object; started_ then stays false and it is tried
    // again once active.
    if (c->started_ || !c->object_->ActiveInHierarchy()) continue;
    c->started_ = true;
    Guard("Start", c, [c] { c->Start(); });
  }
}

void Engine::RunUpdates(float dt) {
  frameComponents_.clear();
  ForEachRoot([this](Object& root) {
    root.ForEachActive([this](const Object& o) {
      for (const auto& c : o.components_)
        if (c->started_) frameComponents_.push_back(c.get());
    });
  });
  // Objects are removed only at the end of the frame, so these pointers stay valid.
  for (size_t i = 0; i < frameComponents_.size(); ++i) {
    Component* c = frameComponents_[i];
    if (!c->object_->ActiveInHierarchy()) continue;
    Guard("Update", c, [c, dt] { c->Update(dt); });
  }
}

void Engine::RunRoutines() {
  frameComponents_.clear();
  ForEachRoot([this](Object& root) {
    root.ForEachActive([this](const Object& o) {
      for (const auto& c : o.components_)
        if (!c->routines_.empty()) frameComponents_.push_back(c.get());
    });
  });
  for (size_t i = 0; i < frameComponents_.size(); ++i) {
    Component* c = frameComponents_[i];
    // A hidden object's routines stay suspended, but their deadlines do not move: a 3 second wait
    // begun at 10 and shown again at 20 ends at once.
    if (!c->object_->ActiveInHierarchy()) continue;
    for (size_t r = 0; r < c->routines_.size(); ++r) Guard("routine", c, [c, r] { c->routines_[r].Advance(); });
    // Erased after the loop, so the indices above keep their meaning.
    std::erase_if(c->routines_, [](const Routine& routine) { return routine.Done(); });
  }
}

void Engine::FlushDestroys() {
  if (pendingDestroy_.empty()) return;
  // Taken out first, so a Destroy called from an OnDestroy joins a fresh list for the next flush
  // instead of changing this one.
  auto pending = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto& weak : pending) {
    auto object = weak.lock();
    // Gone already when it was queued twice or went with a parent removed earlier in this loop.
    if (!object) continue;
    // The mark is lifted only while the components are gathered, and is back before the hooks run.
    object->destroying_ = false;
    auto components = object->GetComponentsInChildren<Component>();
    object->destroying_ = true;
    for (auto* c : components) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    if (Object* parent = object->Parent()) {
      std::erase(parent->children_, object);
    } else {
      std::erase(keptRoots_, object);
    }
  }
}

void Engine::SetApplicationPaused(bool paused) {
  // Called outside Step, so it makes this engine current itself for the hooks.
  Engine* outer = current;
  current = this;
  std::vector<Component*> components;
  for (auto* root : Roots())
    for (auto* c : root->GetComponentsInChildren<Component>()) components.push_back(c);
  for (auto* c : components) Guard("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
  current = outer;
}

void Engine::Resolve(Object& object, const Rect& parentRect) {
  if (!object.ActiveSelf()) return;
  // Arranged before any rectangle here is resolved, so transforms it changes count in this pass.
  // An inactive object has returned above, leaving its whole subtree with its former rectangles.
  if (auto* layout = object.GetComponent<LayoutGroup>()) layout->Arrange();
  object.worldRect_ = object.Transform().Resolve(parentRect);
  for (const auto& child : object.Children()) Resolve(*child, object.WorldRect());
}

void Engine::Layout() {
  Rect canvas{0, 0, kDesignWidth, kDesignHeight};
  if (screenRoot_) Resolve(*screenRoot_, canvas);
  for (const auto& kept : keptRoots_) Resolve(*kept, canvas);
}

}  // namespace platform
