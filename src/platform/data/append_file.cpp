/*
 * Appends bytes through one file descriptor, which the object owns from Open until its destructor
 * closes it without a flush.
 */
#include "platform/data/append_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/data/files.h"

namespace platform {
std::unique_ptr<AppendFile> AppendFile::Open(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  return std::unique_ptr<AppendFile>(new AppendFile(file, fd));
}

AppendFile::~AppendFile() { ::close(fd_); }

bool AppendFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A partial write advances the view, so the next turn sends the rest: 4 of 10 bytes written
    // leaves 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool AppendFile::Sync() {
  const bool synced = ::fdatasync(fd_) == 0;
  FilesChanged();
  return synced;
}

}  // namespace platform
