#pragma once
// Files of the app: the data folder and crash-safe writes.
//
//   platform::DataFolder::Set(prefPath);                  // once, at start
//   auto file = platform::DataFolder::File("GameState.dat");
//   if (!platform::WriteFileAtomically(file, bytes)) { ... }  // error already logged
//   std::optional<std::string> bytes = platform::ReadFile(file);
//
// Contract:
// - WriteFileAtomically writes a new file beside the target, flushes it to disk, renames it
//   over the target and flushes the folder. Whenever the process dies or a step fails, the
//   target holds its old bytes or the new ones, never a mix. On failure it logs an error line
//   and returns false.
// - ReadFile gives nullopt for a missing or unreadable file and for one over `maxBytes`.
// - KeepAside renames a damaged file to "<name>.damaged-<UTC time>" so it is neither read
//   again nor destroyed, and returns the new path.
// - Paths are used as given; callers build them from DataFolder or a folder they own.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class DataFolder {
 public:
  // Creates the folder (mode 0700) when missing and removes the temporaries, older than a
  // minute, of writes killed before their end. A later call replaces the folder (tests).
  static bool Set(const std::filesystem::path& folder);
  // Empty until Set succeeded.
  static const std::filesystem::path& Path();
  static std::filesystem::path File(std::string_view name);
};

constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode = 0600);
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxReadBytes);
// True when the file is larger than `maxBytes`, which ReadFile refuses for good. Any other read
// failure (no file descriptor left, an I/O error) may pass and is no reason to set a file aside.
bool IsTooLargeToRead(const std::filesystem::path& file, std::size_t maxBytes = kMaxReadBytes);
bool FileExists(const std::filesystem::path& file);
// True when the file is gone afterwards (also when it never existed).
bool RemoveFile(const std::filesystem::path& file);
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);

// After every change of WriteFileAtomically, RemoveFile and KeepAside, and from any other
// writer of the data folder (the database after a commit), FilesChanged() runs the one hook a
// backend set: the web build copies the folder to the browser's storage there.
void OnFilesChanged(std::function<void()> hook);
void FilesChanged();

}  // namespace platform
