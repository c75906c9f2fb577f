#include "platform/backend/sdl_backend.h"

#include "platform/services/shared_pictures.h"
#include "platform/services/speech_synthesis.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

#include "platform/core/dirty.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/net/http_client.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"
#include "platform/ui/input_router.h"
#include "platform/ui/picture.h"

namespace platform {

SdlDevice::~SdlDevice() {
  for (auto& [name, chunk] : sounds_)
    if (chunk) Mix_FreeChunk(chunk);
  if (speech_) Mix_FreeChunk(speech_);
  if (audioOpen_) Mix_CloseAudio();
  if (haptic_) SDL_HapticClose(haptic_);
}

void SdlDevice::CloseAudioWhenSilent() {
  if (!audioOpen_ || Mix_Playing(-1) > 0) {
    lastSound_ = Clock::MonotonicSeconds();
    return;
  }
  if (Clock::MonotonicSeconds() - lastSound_ < kSilenceBeforeClose) return;
  // SDL's audio thread mixes silence for as long as the device is open.
  for (auto& [name, chunk] : sounds_)
    if (chunk) Mix_FreeChunk(chunk);
  sounds_.clear();
  if (speech_) Mix_FreeChunk(speech_);
  speech_ = nullptr;
  speechChannel_ = -1;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioOpen_ = false;
  audioTried_ = false;
}

double SdlDevice::SecondsUntilAudioCloses() const {
  if (!audioOpen_) return 1e300;
  return std::max(0.001, kSilenceBeforeClose - (Clock::MonotonicSeconds() - lastSound_));
}

bool SdlDevice::OpenAudio() {
  lastSound_ = Clock::MonotonicSeconds();
  if (!audioTried_) {
    audioTried_ = true;
    audioOpen_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!audioOpen_) Log::Info(std::string("No audio: ") + SDL_GetError());
  }
  return audioOpen_;
}

void SdlDevice::PlaySound(const std::string& clip) {
  if (!OpenAudio()) return;
  auto [it, inserted] = sounds_.try_emplace(clip, nullptr);
  if (inserted) {
    if (auto bytes = Assets::ReadBytes(clip)) it->second = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
  }
  if (it->second) Mix_PlayChannel(-1, it->second, 0);
}

#ifndef __EMSCRIPTEN__  // the browser's versions: web_backend.cpp
void SdlDevice::Speak(const std::string& text) {
  std::optional<std::string> wav = SynthesizeSpeech(text);
  if (!wav || !OpenAudio()) return;
  if (speechChannel_ >= 0) Mix_HaltChannel(speechChannel_);
  if (speech_) Mix_FreeChunk(speech_);
  speech_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data(), int(wav->size())), 1);
  speechChannel_ = speech_ ? Mix_PlayChannel(-1, speech_, 0) : -1;
}

bool SdlDevice::IsSpeaking() const {
  return speechChannel_ >= 0 && Mix_Playing(speechChannel_) && Mix_GetChunk(speechChannel_) == speech_;
}

void SdlDevice::Vibrate() {
  if (!haptic_ && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
    haptic_ = SDL_HapticOpen(0);
    if (haptic_) SDL_HapticRumbleInit(haptic_);
  }
  if (haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, 200);
}

bool SdlDevice::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Error(std::string("Couldn't open the address: ") + SDL_GetError());
  return false;
}

bool SdlDevice::CopyText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

ShareResult SdlDevice::Share(const UserFile& picture, const std::string& text) {
  return SaveSharedPicture(*this, picture, text);
}

void SdlDevice::SetScreenMaySleep(bool maySleep) {
  if (maySleep) SDL_EnableScreenSaver();
  else SDL_DisableScreenSaver();
}
#endif

SdlBackend::SdlBackend() : engine_(std::make_unique<Engine>(device_)) {}

SdlBackend::~SdlBackend() {
  icon_.reset();
  renderer_.reset();
  engine_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
#ifdef __EMSCRIPTEN__
  if (frame_) SDL_FreeSurface(frame_);
#endif
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlBackend::Open(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("No display: ") + SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("Couldn't open a window: ") + SDL_GetError());
    return false;
  }
  if (!CreateRenderer()) return false;
  SDL_StopTextInput();
  lastCounter_ = SDL_GetPerformanceCounter();
  MarkDirty();
  return true;
}

#ifndef __EMSCRIPTEN__  // the page's canvas: web_backend.cpp
bool SdlBackend::CreateRenderer() {
  // SDL's software renderer by default (SDL_RENDER_DRIVER chooses another): it keeps the
  // frame in the window's own memory, so a clock tick draws and sends only what changed, with
  // no GL driver loaded (on a machine without a GPU, GL is itself emulated in software).
  // The window's memory is then the display's own (shared with X), not a GL texture.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!sdl_) {
    // A display that gives no window memory (Wayland in SDL 2): SDL's GPU renderers.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_) {
    Log::Error(std::string("Couldn't create a renderer: ") + SDL_GetError());
    return false;
  }
  renderer_ = std::make_unique<Renderer>(sdl_);
  return true;
}

void SdlBackend::FitOutput() {}

void SdlBackend::Present(bool) { SDL_RenderPresent(sdl_); }
#endif

#ifndef __EMSCRIPTEN__  // a page's icons are the manifest's: web_backend.cpp
void SdlBackend::SetIcon(const std::string& pictureAsset) {
  // SDL copies the pixels; the picture is kept so that a screen showing it (the loading
  // screen's logo) does not rasterise it again while the app starts.
  icon_ = Picture::FromAsset(pictureAsset);
  if (icon_) SDL_SetWindowIcon(window_, icon_->Surface());
}
#endif

void SdlBackend::HandleEvents() {
  auto& input = engine_->Input();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  float ratio = ww > 0 ? float(w) / ww : 1;
  auto toDesign = [&](float x, float y) { return renderer_->ToDesign(x * ratio, y * ratio); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: running_ = false; break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.PointerDown(toDesign(float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.PointerUp(toDesign(float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(toDesign(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_FINGERDOWN: input.PointerDown(renderer_->ToDesign(e.tfinger.x * w, e.tfinger.y * h)); break;
      case SDL_FINGERUP: input.PointerUp(renderer_->ToDesign(e.tfinger.x * w, e.tfinger.y * h)); break;
      case SDL_FINGERMOTION: input.PointerMove(renderer_->ToDesign(e.tfinger.x * w, e.tfinger.y * h)); break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        input.Wheel(toDesign(float(mx), float(my)), float(e.wheel.y));
        break;
      }
      case SDL_TEXTINPUT: input.TextInput(e.text.text); break;
      case SDL_KEYDOWN: {
        using K = KeyboardHandler::Key;
        switch (e.key.keysym.sym) {
          case SDLK_BACKSPACE: input.Key(K::Backspace); break;
          case SDLK_DELETE: input.Key(K::Delete); break;
          case SDLK_LEFT: input.Key(K::Left); break;
          case SDLK_RIGHT: input.Key(K::Right); break;
          case SDLK_HOME: input.Key(K::Home); break;
          case SDLK_END: input.Key(K::End); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: input.Key(K::Enter); break;
          case SDLK_ESCAPE:
          case SDLK_AC_BACK: input.Key(K::Escape); break;
          case SDLK_TAB: input.Key(e.key.keysym.mod & KMOD_SHIFT ? K::BackTab : K::Tab); break;
          default: break;
        }
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND: engine_->SetApplicationPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: engine_->SetApplicationPaused(false); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_->SetApplicationPaused(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine_->SetApplicationPaused(false);
        presentAnyway_ = true;
        MarkDirty();
        break;
      case SDL_RENDER_TARGETS_RESET:
        renderer_->RedrawAll();
        presentAnyway_ = true;
        MarkDirty();
        break;
      case SDL_RENDER_DEVICE_RESET:
        renderer_->Invalidate();
        presentAnyway_ = true;
        MarkDirty();
        break;
      default: break;
    }
  }
  // The system keyboard follows the focus.
  bool wantText = input.Focused() != nullptr;
  if (wantText != textInput_) {
    textInput_ = wantText;
    if (wantText) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

bool SdlBackend::Draw() {
  if (!TakeDirty()) return false;
  FitOutput();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  // The whole frame is in the output after every draw, so a window that was covered or
  // resized gets it again even when nothing in it changed.
  bool changed = renderer_->Draw(*engine_, w, h);
  if (!changed && !presentAnyway_) return false;
  Present(std::exchange(presentAnyway_, false));
  return true;
}

void SdlBackend::Frame() {
  HandleEvents();
  uint64_t now = SDL_GetPerformanceCounter();
  // A quiet loop sleeps up to kLongestSleepMs: the frame time must cover it, or the match
  // clock would fall behind.
  lastFrameTime_ = std::clamp(float(double(now - lastCounter_) / SDL_GetPerformanceFrequency()), 0.0f, kLongestFrameTime);
  lastCounter_ = now;
  if (Clock::IsFake()) Clock::Advance(lastFrameTime_);
  engine_->Step(lastFrameTime_);
  device_.CloseAudioWhenSilent();
  drew_ = Draw();
}

bool SdlBackend::Lively() const {
  // Something is moving or about to: frames at the display's pace. Otherwise the screen only
  // waits (a clock that changes once a second), and a few frames a second are enough.
  return Moving() || HttpClient::Shared().Busy();
}

bool SdlBackend::Moving() const { return drew_ || engine_->Tweens().Busy() || engine_->Input().PointerIsDown(); }

#ifndef __EMSCRIPTEN__  // the browser's main loop: web_backend.cpp
void SdlBackend::Run() {
  while (running_) {
    Frame();
    WaitForNextFrame();
  }
}
#endif

void SdlBackend::WaitForNextFrame() {
  uint64_t elapsedMs = (SDL_GetPerformanceCounter() - lastCounter_) * 1000 / SDL_GetPerformanceFrequency();
  int wait = std::max(1, (Lively() ? kLivelyFrameMs : QuietWaitMs()) - int(elapsedMs));
  // Sleep until the next frame is due, or an event or reply arrives sooner.
  if (HttpClient::Shared().Busy()) HttpClient::Shared().Poll(wait);
  else SDL_WaitEventTimeout(nullptr, wait);
}

int SdlBackend::QuietWaitMs() const {
  // Until the next thing due (the clock's next second, a timed wait, the audio's close); a
  // routine that checks its wait every frame gets a few frames a second.
  double due = std::min(engine_->SecondsUntilDue(), device_.SecondsUntilAudioCloses());
  if (due <= 0) return kQuietFrameMs;
  return int(std::clamp(std::ceil(due * 1000), 1.0, double(kLongestSleepMs)));
}

bool SdlBackend::Screenshot(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  renderer_->Draw(*engine_, w, h);
  bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0 &&
            IMG_SavePNG(surface, path.c_str()) == 0;
  Present(true);
  SDL_FreeSurface(surface);
  if (!ok) Log::Error("Couldn't write screenshot " + path);
  return ok;
}

}  // namespace platform
