#pragma once
// The engine in a real, resizable SDL window (portrait by default). Mouse and touch become
// taps and drags in design units, text input goes to the focused text field (with the
// on-screen keyboard where the system has one), the app's background and foreground events
// pause and resume it, and a frame is drawn only when something visible changed. Sound through
// SDL_mixer, vibration through haptics where a device has them, addresses opened with
// SDL_OpenURL, text copied to SDL's clipboard, shared pictures saved into the user's pictures. While nothing moves it sleeps until the next thing due (the clock's next
// second, a timed wait), at most a second, so an idle screen costs almost nothing; input, a
// fade or a reply in flight bring it back to the display's pace. The audio device closes
// after two seconds of silence.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/host.h"
#include "platform/scene/engine.h"
#include "platform/services/device.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct Mix_Chunk;
typedef struct _SDL_Haptic SDL_Haptic;

namespace platform {

class Picture;
class Renderer;

class SdlDevice : public Device {
 public:
  ~SdlDevice() override;
  void PlaySound(const std::string& clip) override;
  void Vibrate() override;
  bool OpenUrl(const std::string& url) override;
  void SetScreenMaySleep(bool maySleep) override;
  void Speak(const std::string& text) override;
  bool IsSpeaking() const override;
  bool CopyText(const std::string& text) override;
  ShareResult Share(const UserFile& picture, const std::string& text) override;
#ifdef __EMSCRIPTEN__  // the browser's downloads and file picker: web_user_files.cpp
  bool HandsFilesOver() const override { return true; }
  bool OfferDownload(const UserFile& file) override;
  void PickFile(const std::string& accept, std::function<void(UserFile)> onPicked) override;
#endif
  // Closes the audio device once nothing has played for a while (by platform::Clock's
  // monotonic time, which a fake clock moves); opened again on the next sound.
  void CloseAudioWhenSilent();
  double SecondsUntilAudioCloses() const;

 private:
  static constexpr double kSilenceBeforeClose = 2.0;
  double lastSound_ = 0;
  std::map<std::string, Mix_Chunk*> sounds_;
  SDL_Haptic* haptic_ = nullptr;
  bool audioOpen_ = false;
  bool audioTried_ = false;
  Mix_Chunk* speech_ = nullptr;
  int speechChannel_ = -1;
  bool OpenAudio();
};

class SdlBackend : public Host {
 public:
  // Opens the window; false from Open() when there is no display.
  SdlBackend();
  ~SdlBackend() override;
  bool Open(const std::string& title, int width, int height);
  // The window's icon, from a picture asset; an error line when it cannot be read.
  void SetIcon(const std::string& pictureAsset);

  Engine& GetEngine() override { return *engine_; }
  void Frame() override;
  float FrameTime() const override { return lastFrameTime_; }
  bool Screenshot(const std::string& path) override;
  bool Running() const override { return running_; }
  void WaitForNextFrame() override;

  // Frames until the window closes.
  void Run();

 private:
  static constexpr int kLivelyFrameMs = 16;
  static constexpr int kQuietFrameMs = 100;
  static constexpr int kLongestSleepMs = 1000;
  static constexpr float kLongestFrameTime = 1.25f;

  bool CreateRenderer();
  // The output follows the window's size in pixels (the page's canvas; natively SDL does it).
  void FitOutput();
  // Shows the frame: what the last draw changed, or all of it.
  void Present(bool whole);
  void HandleEvents();
  // Draws when something visible changed; true when it drew.
  bool Draw();
  bool Lively() const;
  // Lively without a reply in flight: the browser wakes the loop when one arrives.
  bool Moving() const;
  int QuietWaitMs() const;

  SdlDevice device_;
  std::unique_ptr<Engine> engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
#ifdef __EMSCRIPTEN__
  // The frame in the page's memory (RGBA bytes, as the canvas takes them).
  std::vector<uint32_t> framePixels_;
  SDL_Surface* frame_ = nullptr;
#endif
  std::shared_ptr<Picture> icon_;
  bool running_ = true;
  bool textInput_ = false;
  uint64_t lastCounter_ = 0;
  float lastFrameTime_ = 1.0f / 60;
  bool drew_ = true;
  bool presentAnyway_ = true;
};

}  // namespace platform
