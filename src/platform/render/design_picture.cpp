/*
 * Draws a design into a memory surface with SDL's software renderer and encodes that surface as
 * PNG into a string. The design is registered as a screen in a temporary engine, loaded, stepped
 * once by zero time and drawn; the encoder then writes through a small SDL stream that appends to
 * the string.
 */
#include "platform/render/design_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/services/device.h"

namespace platform {
namespace {

// An SDL stream that appends what is written to a string.
SDL_RWops* StringWriter(std::string& out) {
  // The stream only borrows `out`, which must outlive it; close frees the stream alone.
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->hidden.unknown.data1 = &out;
  stream->size = [](SDL_RWops* self) -> Sint64 { return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
  // Seeking moves nothing: the position reported is the string's end, where each write lands.
  stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 { return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not bytes.
    return count;
  };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

}  // namespace

std::optional<std::string> DrawDesignAsPng(const std::function<void(Object&)>& design, int pixelWidth, int pixelHeight) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::optional<std::string> png;
  if (sdl) {
    RecordingDevice device;
    {
      Engine engine(device);
      engine.Screens().Register("Picture", design);
      engine.LoadScreenNow("Picture");
      engine.Step(0);
      Renderer renderer(sdl);
      renderer.Draw(engine, pixelWidth, pixelHeight);
    }
    // Drawing commands may still be queued; presenting flushes them into the surface before it is
    // encoded.
    SDL_RenderPresent(sdl);
    std::string bytes;
    // The 1 makes the encoder close the stream, so it is not freed here.
    if (SDL_RWops* out = StringWriter(bytes); out && IMG_SavePNG_RW(surface, out, 1) == 0) png = std::move(bytes);
  }
  if (!png) Log::Error(std::string("Couldn't draw a picture: ") + SDL_GetError());
  // The renderer draws into the surface, so it goes first.
  if (sdl) SDL_DestroyRenderer(sdl);
  if (surface) SDL_FreeSurface(surface);
  return png;
}

}  // namespace platform
