/*
 * Saves a shared picture into one process-wide folder and copies its text through the device. The
 * folder must be set before the first save, because an empty path makes saving fail. The text is
 * copied only once the picture is written, so a failed save leaves the clipboard alone.
 */
#include "platform/services/shared_pictures.h"

#include "platform/core/log.h"
#include "platform/data/files.h"

namespace platform {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

// "name.png", then "name-2.png", "name-3.png"...
std::filesystem::path FreeName(const std::filesystem::path& folder, const std::filesystem::path& name) {
  std::filesystem::path file = folder / name;
  for (int n = 2; FileExists(file) && n < 1000; ++n)
    file = folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
  return file;
}

}  // namespace

void SetSharedPicturesFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& SharedPicturesFolder() { return Folder(); }

ShareResult SaveSharedPicture(Device& device, const UserFile& picture, const std::string& text) {
  ShareResult result;
  // Drops any directories, so a/b.png is saved as b.png.
  const std::filesystem::path name = std::filesystem::path(picture.name).filename();
  std::error_code error;
  // The comma expression creates the folder only when both paths are set, then tests error; an
  // existing folder is no error.
  if (Folder().empty() || name.empty() || (std::filesystem::create_directories(Folder(), error), error)) {
    Log::Error("No folder for shared pictures" + (error ? ": " + error.message() : std::string()));
    return result;
  }
  const std::filesystem::path file = FreeName(Folder(), name);
  if (!WriteFileAtomically(file, picture.bytes, 0644)) return result;
  result.way = ShareResult::Way::SavedToFolder;
  result.path = file.string();
  result.textCopied = device.CopyText(text);
  return result;
}

}  // namespace platform
