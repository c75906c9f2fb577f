#pragma once
// The screen engine: the registry of screen designs, the current screen, objects kept across
// screens, the frame loop and the lifecycle calls.
//
//   Engine engine;                                   // becomes Engine::Current()
//   engine.Screens().Register("Help", BuildHelp);    // a design builds the screen's tree
//   engine.LoadScreen("Help");                       // takes effect at the end of the frame
//   engine.Step(1.0f / 60);                          // one frame
//
// Frame order: input, network replies, Start of new components, Update (hierarchy order),
// routines, tweens, deferred destroys, a pending screen load, layout. Every callback runs
// under a guard: an exception is logged as an error line and the frame goes on. A component
// whose Awake threw (a missing part of its design) is never enabled, started or updated.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"
#include "platform/services/device.h"
#include "platform/tween/tween.h"
#include "platform/ui/input_router.h"

namespace platform {

class ScreenRegistry {
 public:
  using Design = std::function<void(Object& root)>;
  void Register(std::string name, Design design);
  const Design* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Design, std::less<>> designs_;
};

class Engine {
 public:
  explicit Engine(Device& device);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  ScreenRegistry& Screens() { return screens_; }
  Device& GetDevice() { return device_; }
  TweenRunner& Tweens() { return tweens_; }
  InputRouter& Input() { return input_; }

  // Deferred to the end of the frame; an unknown name is an error line.
  void LoadScreen(std::string name);
  // Builds the named screen now (start-up, tests).
  void LoadScreenNow(std::string_view name);
  const std::string& CurrentScreenName() const { return currentScreen_; }

  // The colour a window or page wider or taller than the design shows around it.
  Color MarginColor() const { return marginColor_; }
  void SetMarginColor(Color color) { marginColor_ = color; }

  Object* FindWithTag(std::string_view tag) const;
  // The active object named `name` that comes last in drawing order, or null.
  Object* FindByName(std::string_view name) const;
  void KeepAcrossScreens(Object& object);
  void Destroy(Object& object);
  // Builds `tmpl` as the last child of `parent`; its components wake at once.
  Object& Instantiate(const Template& tmpl, Object& parent, std::string name = "Instance");
  // Builds `tmpl` as a new root kept across screens (what lives for the whole run); its
  // components wake at once.
  Object& InstantiateKept(const Template& tmpl, std::string name);

  void Step(float dt);
  void SetApplicationPaused(bool paused);
  // Asks for a frame `seconds` from now (a clock's next second), so that a backend sleeping
  // while nothing moves wakes for it; asked again every frame by whoever needs it.
  void RequestFrameIn(double seconds);
  // Seconds until something is due: a requested frame or a routine's timed wait; 0 while a
  // tween runs or a routine checks its wait every frame; Awaiting::kNever when nothing is.
  double SecondsUntilDue() const;

  double Time() const { return time_; }
  float DeltaTime() const { return deltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }

  // Screen root first, then the kept roots, in drawing order (later ones on top).
  std::vector<Object*> Roots() const;
  // Visits the screen root and then the kept roots, the order they are drawn in.
  // Visits the screen root, then the kept roots: the order they are drawn in.
  template <class F>
  void ForEachRoot(F&& visit) const {
    if (screenRoot_) visit(*screenRoot_);
    for (const auto& kept : keptRoots_) visit(*kept);
  }
  // Runs `fn` under the engine's guard: exceptions become error lines. False when one did.
  bool Guard(const char* what, const Component* source, const std::function<void()>& fn);

 private:
  friend class Object;
  void Wake(Object& subtreeRoot);
  void RunStarts();
  void RunUpdates(float dt);
  void RunRoutines();
  void FlushDestroys();
  void BuildScreen(std::string_view name);
  void Layout();
  static void Resolve(Object& object, const Rect& parentRect);

  Device& device_;
  ScreenRegistry screens_;
  TweenRunner tweens_;
  InputRouter input_;
  std::shared_ptr<Object> screenRoot_;
  std::vector<std::shared_ptr<Object>> keptRoots_;
  std::vector<std::weak_ptr<Object>> pendingDestroy_;
  std::optional<std::string> pendingScreen_;
  std::string currentScreen_;
  Color marginColor_ = Color::Hex(0x12343B);
  double time_ = 0;
  double requestedFrame_ = 1e300;
  float deltaTime_ = 0;
  float timeScale_ = 1;
  std::vector<Component*> frameComponents_;  // reused every frame
  Engine* previous_ = nullptr;
};

}  // namespace platform
