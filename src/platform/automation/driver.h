#pragma once
// Drives a running app the way a user would, through the real tap routing: taps, holds and
// typing on controls found by object name or visible text, frames, waits for text, the app
// sent to the background, screenshots, and a dump of every active object.
//
//   Driver driver(backend);
//   ASSERT_TRUE(driver.Tap("Jogar").ok);
//   ASSERT_TRUE(driver.WaitFor("Escolha um jogo", 5).ok);
//
// A control is an object with a button, toggle or text field; it matches TEXT when its name
// is TEXT or a label inside it shows TEXT. The topmost visible match is pressed at its
// centre (scrolled into view first when it sits in a scroll view). A tap that a dialog or a
// fading panel swallows is not a failure: that is what a user's tap would do.
#include <functional>
#include <string>

#include "platform/core/geometry.h"
#include "platform/ui/input_router.h"

namespace platform {

class Host;
class Object;

struct DriverResult {
  bool ok = true;
  std::string error;
  static DriverResult Fail(std::string why) { return {false, std::move(why)}; }
};

class Driver {
 public:
  explicit Driver(Host& host) : host_(host) {}

  DriverResult Tap(const std::string& text);
  DriverResult Hold(const std::string& text, double seconds);
  // Types into the field and leaves it, as a tap elsewhere would.
  DriverResult Type(const std::string& name, const std::string& text);
  // A key of the keyboard (or the phone's back key, Escape), then a frame.
  DriverResult PressKey(KeyboardHandler::Key key);
  // Runs frames for `seconds` of frame time (in a window, real time at its pace); replies in
  // flight get real time to arrive meanwhile.
  DriverResult Wait(double seconds);
  // Runs frames until a visible label shows `text`, giving network replies real time.
  DriverResult WaitFor(const std::string& text, double seconds);
  DriverResult Background(double seconds);
  DriverResult Expect(const std::string& text);
  DriverResult Screenshot(const std::string& path);
  // Rasterises the current frame (headless backends draw only when asked).
  DriverResult Draw();
  // Fails, listing them, when labels leave their rectangles or run over controls.
  DriverResult CheckLayout();
  std::string Dump();

  // The topmost visible control matching `text`, or null.
  Object* FindControl(const std::string& text);
  // Whether a visible label shows `text` (as a whole or as part of its text).
  bool LabelShows(const std::string& text);
  // Presses, runs `frames` frames, and releases at `point`.
  void PressAt(Vec2 point, int frames);

 private:
  // Runs frames for `seconds` of frame time, or until `done` holds after one (then true).
  bool RunFramesFor(double seconds, const std::function<bool()>& done);
  int FramesFor(double seconds) const;
  Host& host_;
};

}  // namespace platform
