/*
 * Steps the engine by a fixed frame time on a fake clock, and draws only when a frame or a
 * screenshot is asked for. The drawing surface is built on the first such request and reused
 * afterwards.
 */
#include "platform/backend/headless_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"

namespace platform {

struct HeadlessBackend::Offscreen {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
  ~Offscreen() {
    // Members are destroyed after this body, so without the reset the Renderer would outlive the
    // SDL renderer and surface it was built on. The surface goes last because the SDL renderer
    // draws into it.
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
};

HeadlessBackend::HeadlessBackend() : engine_(std::make_unique<Engine>(device_)) {
  // A clock that is already fake keeps its time, so a caller can set the date beforehand.
  if (!Clock::IsFake()) Clock::UseFake(Clock::NowLocal());
}

HeadlessBackend::~HeadlessBackend() {
  offscreen_.reset();
  engine_.reset();
}

void HeadlessBackend::Frame() {
  // The clock moves first, so code run by the step already sees the new time.
  Clock::Advance(kFrameTime);
  engine_->Step(kFrameTime);
}

void HeadlessBackend::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool HeadlessBackend::DrawFrame() {
  if (!offscreen_) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    auto off = std::make_unique<Offscreen>();
    off->surface = SDL_CreateRGBSurfaceWithFormat(0, int(kDesignWidth), int(kDesignHeight), 32, SDL_PIXELFORMAT_RGBA32);
    if (off->surface) off->sdl = SDL_CreateSoftwareRenderer(off->surface);
    if (!off->sdl) {
      Log::Error(std::string("Screenshot renderer unavailable: ") + SDL_GetError());
      return false;
    }
    off->renderer = std::make_unique<Renderer>(off->sdl, off->surface);
    // Stored only once complete: after a failure the local object frees what it made, and the next
    // call tries again.
    offscreen_ = std::move(off);
  }
  offscreen_->renderer->Draw(*engine_, offscreen_->surface->w, offscreen_->surface->h);
  // SDL may queue drawing commands; presenting flushes them into the surface that Screenshot
  // saves.
  SDL_RenderPresent(offscreen_->sdl);
  return true;
}

bool HeadlessBackend::Screenshot(const std::string& path) {
  if (!DrawFrame()) return false;
  if (IMG_SavePNG(offscreen_->surface, path.c_str()) != 0) {
    Log::Error("Couldn't write screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
