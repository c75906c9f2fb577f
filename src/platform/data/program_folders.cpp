#include "platform/data/program_folders.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace platform {
namespace {

bool HoldsFiles(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) return true;
  return false;
}

// SDL ends its folders with a separator; without it, parent_path() is the folder above.
std::filesystem::path TakeSdlFolder(char* text) {
  if (!text) return {};
  std::filesystem::path folder(text);
  SDL_free(text);
  return folder.has_filename() ? folder : folder.parent_path();
}

}  // namespace

std::filesystem::path UserDataFolder(const std::string& app) {
  return TakeSdlFolder(SDL_GetPrefPath("", app.c_str()));
}

void MoveInEarlierData(const std::filesystem::path& earlier, const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(earlier, error) || HoldsFiles(folder)) return;
  int moved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(earlier, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::filesystem::rename(entry.path(), folder / entry.path().filename(), error);
    if (error) Log::Error("Couldn't move " + entry.path().filename().string() + " into the data folder: " + error.message());
    else ++moved;
  }
  if (moved > 0) Log::Info("Moved " + std::to_string(moved) + " files of the earlier data folder into the data folder");
}

std::filesystem::path AssetsBesideProgram(const std::string& app) {
  std::filesystem::path bin = TakeSdlFolder(SDL_GetBasePath());
  if (bin.empty()) return {};
  std::error_code error;
  for (auto candidate : {bin.parent_path() / "share" / app, bin / "assets"})
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  return {};
}

}  // namespace platform
