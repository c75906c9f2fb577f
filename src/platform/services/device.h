#pragma once
// What the app asks of the phone: a sound played once, a vibration, an address opened with
// the system, whether the screen may go to sleep, and a phrase spoken. Each backend implements it; the headless
// one records the calls so tests and scripts can read them.
#include <string>
#include <vector>

namespace platform {

class Device {
 public:
  virtual ~Device() = default;
  // Plays the sound asset (for instance "sounds/click.wav") once; unknown names are ignored.
  virtual void PlaySound(const std::string& clip) = 0;
  virtual void Vibrate() = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  // False keeps the screen awake while a game is on.
  virtual void SetScreenMaySleep(bool maySleep) = 0;
  // Says the text aloud in Brazilian Portuguese, cutting short what was still being said.
  virtual void Speak(const std::string& text) = 0;
  virtual bool IsSpeaking() const = 0;
};

// Records every call; used by the headless backend.
class RecordingDevice : public Device {
 public:
  void PlaySound(const std::string& clip) override { sounds.push_back(clip); }
  void Vibrate() override { ++vibrations; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  void SetScreenMaySleep(bool maySleep) override { screenMaySleep = maySleep; }
  void Speak(const std::string& text) override { spoken.push_back(text); }
  bool IsSpeaking() const override { return speaking; }

  std::vector<std::string> sounds;
  int vibrations = 0;
  std::vector<std::string> openedUrls;
  bool screenMaySleep = true;
  std::vector<std::string> spoken;
  // Set by tests: a phrase still being said.
  bool speaking = false;
};

}  // namespace platform
