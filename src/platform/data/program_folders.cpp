/*
 * Works out where the program's data, its assets and the user's pictures live, from SDL,
 * environment variables and the desktop's user-dirs.dirs file. An empty path stands for "not
 * found", so callers have to test for it. MoveInEarlierData has to run before anything writes a
 * file into the new folder, because one file there makes it do nothing.
 */
#include "platform/data/program_folders.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"

namespace platform {
namespace {

// A missing folder gives false, and so does one that holds nothing but subfolders.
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

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// The XDG_PICTURES_DIR="$HOME/Imagens" line of user-dirs.dirs, with $HOME expanded.
std::filesystem::path PicturesFromUserDirs(const std::filesystem::path& home) {
  std::filesystem::path config = FromEnvironment("XDG_CONFIG_HOME");
  if (config.empty()) config = home / ".config";
  std::ifstream file(config / "user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    // For XDG_PICTURES_DIR="$HOME/Imagens" the key takes 18 of the 32 characters and the closing
    // quote one, leaving the 13 of $HOME/Imagens.
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // relative_path drops the slash left after $HOME; joined as "/Imagens", an absolute path, it
    // would replace home.
    if (value.rfind("$HOME", 0) == 0) return home / std::filesystem::path(value.substr(5)).relative_path();
    if (std::filesystem::path(value).is_absolute()) return value;
  }
  return {};
}

}  // namespace

std::filesystem::path UserPicturesFolder() {
  if (auto folder = FromEnvironment("XDG_PICTURES_DIR"); !folder.empty()) return folder;
  std::filesystem::path home = FromEnvironment("HOME");
  if (home.empty()) return {};
  if (auto folder = PicturesFromUserDirs(home); !folder.empty() && folder != home) return folder;
  return home / "Pictures";
}

std::filesystem::path UserDataFolder(const std::string& app) {
  return TakeSdlFolder(SDL_GetPrefPath("", app.c_str()));
}

void MoveInEarlierData(const std::filesystem::path& earlier, const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(earlier, error) || HoldsFiles(folder)) return;
  int moved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(earlier, error)) {
    if (!entry.is_regular_file(error)) continue;
    // rename can't cross file systems; such a file is reported and stays. Success clears error, so
    // one failure doesn't count against the next file.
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
  // For a program in /usr/bin this tries /usr/share/APP, then /usr/bin/assets.
  for (auto candidate : {bin.parent_path() / "share" / app, bin / "assets"})
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  return {};
}

}  // namespace platform
