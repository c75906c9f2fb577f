#pragma once
// The engine with no window: fixed frame steps of 1/60 s, the fake clock moved by each step,
// the device calls recorded, and PNG screenshots rendered by SDL's software renderer on an
// offscreen surface of the design size (SDL's offscreen video driver, chosen by the
// first screenshot, so no display is needed). Tests and automation scripts run on it.
#include <memory>
#include <string>

#include "platform/backend/host.h"
#include "platform/scene/engine.h"
#include "platform/services/device.h"

namespace platform {

class Renderer;

class HeadlessBackend : public Host {
 public:
  static constexpr float kFrameTime = 1.0f / 60;

  HeadlessBackend();
  ~HeadlessBackend() override;

  Engine& GetEngine() override { return *engine_; }
  RecordingDevice& GetDevice() { return device_; }

  // One frame: network replies, the engine's step, the clock moved by the frame time.
  void Frame() override;
  float FrameTime() const override { return kFrameTime; }
  void Frames(int count);
  // Renders the current screen and writes it as PNG; false (and an error line) on failure.
  bool Screenshot(const std::string& path) override;
  bool DrawFrame() override;

 private:
  RecordingDevice device_;
  std::unique_ptr<Engine> engine_;
  struct Offscreen;
  std::unique_ptr<Offscreen> offscreen_;
};

}  // namespace platform
