#pragma once
// Helpers for the shell's screen tests: a screen with a task bar over a full-screen button,
// frames with real time for loopback replies, and the task bar's controller.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shell/game_controller.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"
#include "support/test_app.h"

namespace shell_test {

using namespace Vessora::Tallykeep::V2;

// "Bar": a full-screen button "Under" that counts its taps, the app core and the task bar.
inline void RegisterBarScreen(test_support::TestApp& app, int& underTaps) {
  app.Register("Bar", [&underTaps](platform::Object& root) {
    platform::Object& content = BeginScreen(root);
    platform::Object& under = content.AddChild("Under");
    under.Transform().Stretch();
    under.AddComponent<platform::Image>();
    under.AddComponent<platform::Button>().OnClick([&underTaps] { ++underTaps; });
    MakeTaskBar(root);
  });
}

// Screens that only record that they were reached.
inline void RegisterEmptyScreens(test_support::TestApp& app, std::initializer_list<const char*> names) {
  for (const char* name : names) app.Register(name, [](platform::Object&) {});
}

inline GameController& TaskBarOf(test_support::TestApp& app) {
  return *app.engine().FindWithTag(kTaskBarTag)->GetComponent<GameController>();
}

// Runs frames, letting real time pass for loopback replies, until `done` holds or 5 s passed.
inline bool RunUntil(test_support::TestApp& app, const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    app.backend.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace shell_test
