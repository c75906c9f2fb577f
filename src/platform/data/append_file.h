#pragma once
// An append-only file of the data folder, for journals kept in step with the screen.
//
//   platform::WriteFileAtomically(file, header);          // a new journal, whole or not at all
//   auto journal = platform::AppendFile::Open(file);
//   if (!journal || !journal->Append("P 0 12\n")) { ... disk full or no folder ... }
//   journal->Sync();   // on a pause: on the disk, then FilesChanged() (files.h)
//
// Contract:
// - Open appends to the file, creating it (mode 0600) when missing; null on failure.
// - Append is one write() of the bytes at the end of the file: once it returns true the bytes
//   survive a kill of the process (not a power cut); it never blocks on the disk's flush.
//   A short or failed write (disk full) gives false and leaves the file ending at a line the
//   reader can tell is cut short.
// - Sync flushes the file to the disk and then runs FilesChanged() (files.h), the one hook
//   through which a backend without a real file system (the web build) stores the folder.
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

class AppendFile {
 public:
  static std::unique_ptr<AppendFile> Open(const std::filesystem::path& file);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool Append(std::string_view bytes);
  bool Sync();
  const std::filesystem::path& Path() const { return path_; }

 private:
  AppendFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_;
};

}  // namespace platform
