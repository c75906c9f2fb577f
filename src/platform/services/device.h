#pragma once
// What the app asks of the phone: a sound played once, a vibration, an address opened with
// the system, whether the screen may go to sleep, a phrase spoken, the clipboard, and files
// handed to the user or taken from them. Each backend implements it; the headless one records
// the calls so tests and scripts can read them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A file handed to the user (a picture to share, an export) or picked by them.
struct UserFile {
  std::string name;  // a plain file name: "tallykeep-truco-20261224-2130.png"
  std::string mimeType;
  std::string bytes;
};

// Where a shared picture went.
struct ShareResult {
  enum class Way { Failed, SavedToFolder, SystemShare, Downloaded };
  Way way = Way::Failed;
  std::string path;  // SavedToFolder: the file written
  bool textCopied = false;
};

class Device {
 public:
  virtual ~Device() = default;
  // Plays the sound asset (for instance "sounds/click.wav") once; unknown names are ignored.
  virtual void PlaySound(const std::string& clip) = 0;
  virtual void Vibrate() = 0;
  // False when the system could not open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // False keeps the screen awake while a game is on.
  virtual void SetScreenMaySleep(bool maySleep) = 0;
  // Says the text aloud in Brazilian Portuguese, cutting short what was still being said.
  virtual void Speak(const std::string& text) = 0;
  virtual bool IsSpeaking() const = 0;
  // Puts the text on the system clipboard; false when there is none.
  virtual bool CopyText(const std::string& text) = 0;
  // Hands a picture and its text to the user: the system's share sheet where it takes files,
  // otherwise the picture saved into the user's pictures (a desktop) or downloaded (a
  // browser), with the text copied.
  virtual ShareResult Share(const UserFile& picture, const std::string& text) = 0;
  // True where files reach the user as downloads and come from a file picker (a browser);
  // false where the user names folders and files by their path.
  virtual bool HandsFilesOver() const { return false; }
  // Offers the file as a download; false where there are none.
  virtual bool OfferDownload(const UserFile&) { return false; }
  // Asks the user for a file of the accepted types ("application/json,.json"); `onPicked` runs
  // from a later frame with what they chose, and never when they cancel or where no picker
  // exists.
  virtual void PickFile(const std::string& accept, std::function<void(UserFile)> onPicked) {
    (void)accept;
    (void)onPicked;
  }
};

// Records every call; used by the headless backend. Files and shares behave as a desktop's
// (pictures saved into the share folder) unless a test asks for a browser's.
class RecordingDevice : public Device {
 public:
  void PlaySound(const std::string& clip) override { sounds.push_back(clip); }
  void Vibrate() override { ++vibrations; }
  bool OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return !openFails;
  }
  void SetScreenMaySleep(bool maySleep) override { screenMaySleep = maySleep; }
  void Speak(const std::string& text) override { spoken.push_back(text); }
  bool IsSpeaking() const override { return speaking; }
  bool CopyText(const std::string& text) override {
    clipboard = text;
    return true;
  }
  ShareResult Share(const UserFile& picture, const std::string& text) override;
  bool HandsFilesOver() const override { return browserFiles; }
  bool OfferDownload(const UserFile& file) override {
    downloads.push_back(file);
    return browserFiles;
  }
  void PickFile(const std::string& accept, std::function<void(UserFile)> onPicked) override {
    pickAccept = accept;
    onPick = std::move(onPicked);
  }

  std::vector<std::string> sounds;
  int vibrations = 0;
  std::vector<std::string> openedUrls;
  bool screenMaySleep = true;
  std::vector<std::string> spoken;
  std::string clipboard;
  std::vector<UserFile> shared;
  std::vector<UserFile> downloads;
  std::string pickAccept;
  // The open picker's answer: a test calls it with the file "chosen".
  std::function<void(UserFile)> onPick;
  // Set by tests: a phrase still being said.
  bool speaking = false;
  // Set by tests: the system opens no address.
  bool openFails = false;
  // Set by tests: files go as downloads and come from a picker, as in a browser.
  bool browserFiles = false;
};

}  // namespace platform
