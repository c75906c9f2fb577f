// The SDL window backend's web parts: the frames run by the page's loop (animation frames while
// something moves, a timer to the next thing due otherwise), the page hidden and shown, the
// phone keyboard bridge, the data folder copied to IndexedDB, and the device calls the browser
// offers. The page's side is backend/web/pre.js.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/driver.h"
#include "platform/core/log.h"
#include "platform/backend/sdl_backend.h"
#include "platform/data/files.h"
#include "platform/net/http_client.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_field.h"

namespace platform {
namespace {

// The page calls these from its event handlers, outside any frame.
struct PageBridge {
  std::function<int(float, float)> fieldAt;
  std::function<void(bool)> pause;
  // One frame; then the milliseconds until the next is due (0: the next display frame).
  std::function<int()> frame;
  // For tests that touch the page as a finger would: where a control is, what a label shows.
  std::function<bool(const std::string&, Rect&)> locate;
  std::function<bool(const std::string&)> shows;
};

PageBridge& Bridge() {
  static PageBridge bridge;
  return bridge;
}

// 0: no text field; otherwise the field's content kind plus one (the page picks the keyboard).
int KeyboardKind(Component* focused) {
  auto* field = dynamic_cast<TextField*>(focused);
  if (!field || !field->Interactable()) return 0;
  return int(field->ContentType()) + 1;
}

void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

// Whether a touch at the control's centre would reach it: not while the dialog it is on fades
// in (it takes no input until shown) nor while something else covers it.
bool TouchReaches(Engine& engine, const Object& control) {
  const Object* hit = engine.Input().HitTest(control.WorldRect().Center());
  auto within = [](const Object* o, const Object* ancestor) {
    for (; o; o = o->Parent())
      if (o == ancestor) return true;
    return false;
  };
  return hit && (within(hit, &control) || within(&control, hit));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int tk_web_field_at(float x, float y) { return Bridge().fieldAt ? Bridge().fieldAt(x, y) : 0; }

// Typed text goes through SDL's queue so that the frame delivers it like a real keyboard's.
EMSCRIPTEN_KEEPALIVE void tk_web_text(const char* utf8) {
  std::string text = utf8;
  for (size_t at = 0; at < text.size();) {
    size_t end = at;
    while (end < text.size() && end - at + Utf8SequenceLength(static_cast<unsigned char>(text[end])) <
                                    sizeof(SDL_TextInputEvent::text))
      end += Utf8SequenceLength(static_cast<unsigned char>(text[end]));
    if (end == at) break;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::copy(text.begin() + long(at), text.begin() + long(std::min(end, text.size())), event.text.text);
    SDL_PushEvent(&event);
    at = end;
  }
}

// The rectangle (CSS pixels: x, y, width, height) of the topmost visible control that shows or
// is named `text`; 0 when there is none or a touch there would not reach it yet.
EMSCRIPTEN_KEEPALIVE int tk_web_locate(const char* text, float* box) {
  Rect rect{};
  if (!Bridge().locate || !Bridge().locate(text, rect)) return 0;
  box[0] = rect.x, box[1] = rect.y, box[2] = rect.w, box[3] = rect.h;
  return 1;
}

EMSCRIPTEN_KEEPALIVE int tk_web_shows(const char* text) { return Bridge().shows && Bridge().shows(text) ? 1 : 0; }

// The hidden input's keys: 0 Backspace, 1 Enter, 2 Tab, 3 Shift+Tab, 4 Escape.
EMSCRIPTEN_KEEPALIVE void tk_web_key(int key) {
  switch (key) {
    case 0: PushKey(SDLK_BACKSPACE); break;
    case 1: PushKey(SDLK_RETURN); break;
    case 2: PushKey(SDLK_TAB); break;
    case 3: PushKey(SDLK_TAB, KMOD_LSHIFT); break;
    case 4: PushKey(SDLK_ESCAPE); break;
    default: break;
  }
}

// The page's loop (pre.js) runs the frames and sleeps between them; -1 when the app ended.
EMSCRIPTEN_KEEPALIVE int tk_web_frame() { return Bridge().frame ? Bridge().frame() : -1; }

// Hidden pages get no animation frames: the pause runs at once, so the app stores its clock.
EMSCRIPTEN_KEEPALIVE void tk_web_pause(int paused) {
  if (Bridge().pause) Bridge().pause(paused != 0);
}

}  // extern "C"

void SdlDevice::Vibrate() {
  EM_ASM({ if (navigator.vibrate) navigator.vibrate(200); });
}

bool SdlDevice::OpenUrl(const std::string& url) {
  // With "noopener" the browser gives no window back: a refusal is an exception.
  return EM_ASM_INT({
    try { window.open(UTF8ToString($0), '_blank', 'noopener'); return 1; } catch (e) { return 0; }
  }, url.c_str()) != 0;
}

void SdlDevice::Speak(const std::string& text) {
  EM_ASM({
    if (!window.speechSynthesis) return;
    speechSynthesis.cancel();
    const phrase = new SpeechSynthesisUtterance(UTF8ToString($0));
    phrase.lang = 'pt-BR';
    speechSynthesis.speak(phrase);
  }, text.c_str());
}

bool SdlDevice::IsSpeaking() const {
  return EM_ASM_INT({ return window.speechSynthesis && speechSynthesis.speaking ? 1 : 0; }) != 0;
}

void SdlDevice::SetScreenMaySleep(bool maySleep) {
  EM_ASM({ Module.tkWakeLock && Module.tkWakeLock($0 == 0); }, maySleep);
}

// The page's icons come from its manifest; drawing the picture would only delay the first frame.
void SdlBackend::SetIcon(const std::string&) {}

// SDL's software renderer draws into the page's memory, and a present puts only the regions
// that changed into a 2D canvas (pre.js): a clock tick sends and damages the clock alone,
// where a WebGL canvas is composited whole at every present.
bool SdlBackend::CreateRenderer() {
  int w = 1, h = 1;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  w = std::max(w, 1), h = std::max(h, 1);
  framePixels_.assign(size_t(w) * size_t(h), 0);
  frame_ = SDL_CreateRGBSurfaceWithFormatFrom(framePixels_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  sdl_ = frame_ ? SDL_CreateSoftwareRenderer(frame_) : nullptr;
  if (!sdl_) {
    Log::Error(std::string("Couldn't create a renderer: ") + SDL_GetError());
    return false;
  }
  renderer_ = std::make_unique<Renderer>(sdl_, frame_);
  return true;
}

// The frame's memory is the backend's own: a new canvas size gets new pixels under the same
// surface, so the renderer and every texture made for it stay.
void SdlBackend::FitOutput() {
  int w = 1, h = 1;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  w = std::max(w, 1), h = std::max(h, 1);
  if (w == frame_->w && h == frame_->h) return;
  SDL_RenderFlush(sdl_);
  framePixels_.assign(size_t(w) * size_t(h), 0);
  frame_->pixels = framePixels_.data();
  frame_->w = w, frame_->h = h, frame_->pitch = w * 4;
  SDL_SetClipRect(frame_, nullptr);
  SDL_RenderSetViewport(sdl_, nullptr);
  presentAnyway_ = true;
}

void SdlBackend::Present(bool whole) {
  SDL_RenderFlush(sdl_);
  std::vector<int> boxes;
  if (whole) boxes = {0, 0, frame_->w, frame_->h};
  else
    for (const PixelRect& r : renderer_->DrawnRegions()) boxes.insert(boxes.end(), {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
  EM_ASM({ Module.tkPresent($0, $1, $2, $3, $4); }, frame_->pixels, frame_->w, frame_->h, boxes.data(),
         int(boxes.size() / 4));
}

void SdlBackend::Run() {
  // Output pixels per CSS pixel.
  auto ratio = [this] {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? float(w) / ww : 1;
  };
  Bridge().fieldAt = [this, ratio](float x, float y) {
    Object* hit = engine_->Input().HitTest(renderer_->ToDesign(x * ratio(), y * ratio()));
    return hit ? KeyboardKind(hit->GetComponent<TextField>()) : 0;
  };
  Bridge().locate = [this, ratio](const std::string& text, Rect& box) {
    Object* control = Driver(*this).FindControl(text);
    if (!control || !TouchReaches(*engine_, *control)) return false;
    // Design to CSS pixels: the inverse of the renderer's pointer mapping.
    Vec2 origin = renderer_->ToDesign(0, 0), unit = renderer_->ToDesign(1, 1);
    float scale = 1 / (unit.x - origin.x) / ratio();
    const Rect& r = control->WorldRect();
    box = {(r.x - origin.x) * scale, (r.y - origin.y) * scale, r.w * scale, r.h * scale};
    return true;
  };
  Bridge().shows = [this](const std::string& text) { return Driver(*this).LabelShows(text); };
  Bridge().pause = [this, paused = false](bool pause) mutable {
    if (pause == paused) return;
    paused = pause;
    engine_->SetApplicationPaused(pause);
  };
  OnFilesChanged([] { EM_ASM({ Module.tkSyncData(); }); });
  // While something moves, frames at the display's pace; otherwise the page sleeps until the
  // next thing due (the clock's next second, a timed wait), as the native window does, and
  // input, the page shown again or a finished request wake it sooner (pre.js, the fetch client).
  Bridge().frame = [this, keyboard = 0, page = Color{0, 0, 0, 0}]() mutable {
    if (!running_) return -1;
    Frame();
    if (int kind = KeyboardKind(engine_->Input().Focused()); kind != keyboard) {
      keyboard = kind;
      EM_ASM({ Module.tkKeyboard.follow($0); }, kind);
    }
    // The page around the canvas and the browser's bar take the margins' colour (the theme's).
    if (Color margin = engine_->MarginColor(); !(margin == page)) {
      page = margin;
      EM_ASM({
        const colour = 'rgb(' + $0 + ',' + $1 + ',' + $2 + ')';
        document.body.style.background = colour;
        const meta = document.querySelector('meta[name=theme-color]');
        if (meta) meta.content = colour;
      }, margin.r, margin.g, margin.b);
    }
    if (Moving()) return 0;
    uint64_t elapsedMs = (SDL_GetPerformanceCounter() - lastCounter_) * 1000 / SDL_GetPerformanceFrequency();
    return std::max(1, QuietWaitMs() - int(elapsedMs));
  };
  EM_ASM({ Module.tkStarted(); });
  // main's frame stays alive: it holds the backend (main.cpp is built without unwind clean-ups).
  emscripten_exit_with_live_runtime();
}

}  // namespace platform
