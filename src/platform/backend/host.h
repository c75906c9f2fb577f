#pragma once
// What the automation driver needs of a backend: its engine, one frame, a drawn frame, a
// screenshot.
#include <string>

namespace platform {

class Engine;

class Host {
 public:
  virtual ~Host() = default;
  virtual Engine& GetEngine() = 0;
  // Runs one frame; a real window also presents it.
  virtual void Frame() = 0;
  // The frame time the host steps by, in seconds.
  virtual float FrameTime() const = 0;
  // Lets real time pass until the next frame is due (a window's pace); fixed steps need none.
  virtual void WaitForNextFrame() {}
  virtual bool Screenshot(const std::string& path) = 0;
  // Rasterises the current frame without saving it; a window already does in Frame().
  virtual bool DrawFrame() { return true; }
  // False once the user closed the window.
  virtual bool Running() const { return true; }
};

}  // namespace platform
