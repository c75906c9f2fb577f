/*
 * Keeps the app's files in one process-wide data folder and replaces them without a moment in
 * which the target is half written. A write goes to a temporary beside the target, is flushed, and
 * is then renamed over it; DataFolder::Set sweeps up temporaries that a killed write left behind.
 * Writes, removals and renames that succeed go on to FilesChanged, which runs the single hook.
 * Error lines take their reason from errno, so it must be read or saved before another call can
 * change it.
 */
#include "platform/data/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace platform {
namespace {

std::filesystem::path& CurrentDataFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::string ErrnoText() { return std::strerror(errno); }

std::function<void()>& ChangeHook() {
  static std::function<void()> hook;
  return hook;
}

// Closes on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  // The descriptor is forgotten before close runs, so the destructor can't close the same number
  // again after the system has reused it. The result matters to a writer because close can report
  // a late write error.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Syncing a file covers its contents; the directory entry changed by a rename needs a sync of the
// folder itself.
bool SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.Get() >= 0 && ::fsync(fd.Get()) == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// WriteFileAtomically's temporaries: "." + target name + "." + mkstemp's six characters.
constexpr std::string_view kTemporaryTail = ".XXXXXX";
// Older than this, no write of a running app can still own the temporary.
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool IsTemporaryName(std::string_view name) {
  const size_t tail = kTemporaryTail.size();
  // The shortest match is nine characters, as in ".a.Ab12Cd": a dot, one character of the target's
  // name and the seven of the tail.
  if (name.size() < tail + 2 || name.front() != '.' || name[name.size() - tail] != '.') return false;
  std::string_view random = name.substr(name.size() - tail + 1);
  return std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Temporaries left by a write that was killed before its rename.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  const auto cutoff = std::filesystem::file_time_type::clock::now() - kStaleAfter;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (!IsTemporaryName(name) || !entry.is_regular_file(error) || entry.last_write_time(error) > cutoff) continue;
    // On failure last_write_time gives the earliest time there is, which passes the cutoff test as
    // very old; this check keeps such a file from being deleted.
    if (error) continue;
    if (::unlink(entry.path().c_str()) == 0) Log::Info("Removed the stale temporary file " + name);
  }
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

bool DataFolder::Set(const std::filesystem::path& folder) {
  std::error_code ignored;  // a missing parent shows as mkdir's error below
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ignored);
  // mkdir makes the last part of the path because it can set the mode. EEXIST also covers a plain
  // file of that name, hence the is_directory test below.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Log::Error("Couldn't create the data folder " + folder.string() + ": " + ErrnoText());
    return false;
  }
  if (!std::filesystem::is_directory(folder)) {
    Log::Error("The data folder " + folder.string() + " is not a folder");
    return false;
  }
  // Assigned after the checks, so a failed call leaves the former folder in use.
  CurrentDataFolder() = folder;
  RemoveStaleTemporaries(folder);
  return true;
}

const std::filesystem::path& DataFolder::Path() { return CurrentDataFolder(); }

std::filesystem::path DataFolder::File(std::string_view name) { return CurrentDataFolder() / name; }

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
  const std::filesystem::path folder = FolderOf(target);
  std::string temporary = (folder / ("." + target.filename().string() + std::string(kTemporaryTail))).string();
  auto fail = [&](std::string_view step) {
    Log::Error("Couldn't write " + target.string() + " (" + std::string(step) + "): " + ErrnoText());
    return false;
  };

  // mkstemp fills in the six X in place, so from here on the string holds the real name that
  // rename and unlink need.
  FileDescriptor fd(::mkstemp(temporary.data()));
  if (fd.Get() < 0) return fail("create");
  // The flush has to come before the rename; otherwise a power cut could leave the target's name
  // on a file whose bytes hadn't reached the disk.
  bool written = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
  bool closed = fd.Close();
  if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
    int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return fail(written && closed ? "replace" : "write");
  }
  // The rename has already happened, so false at this point means the new bytes are in place but
  // may not outlast a power cut.
  if (!SyncFolder(folder)) return fail("flush folder");
  FilesChanged();
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::size_t>(info.st_size) > maxBytes) return std::nullopt;
  std::string bytes;
  char buffer[16 * 1024];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // The file can grow while it is read, which makes the size from fstat out of date, so the
    // limit is tested again on what arrived.
    if (bytes.size() > maxBytes) return std::nullopt;
  }
}

bool IsTooLargeToRead(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(file, error);
  return !error && size > maxBytes;
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

bool RemoveFile(const std::filesystem::path& file) {
  if (::unlink(file.c_str()) == 0) {
    FilesChanged();
    return true;
  }
  // Nothing changed on the disk in this case, so the hook isn't run.
  if (errno == ENOENT) return true;
  Log::Error("Couldn't delete " + file.string() + ": " + ErrnoText());
  return false;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file) {
  const std::string stem = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path aside = stem;
  // rename would silently replace an earlier copy made in the same second, so a free name is
  // sought: the stem, then "-2", "-3" and so on.
  for (int copy = 2; FileExists(aside); ++copy) aside = stem + "-" + std::to_string(copy);
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    Log::Error("Couldn't keep " + file.string() + " aside: " + ErrnoText());
    return std::nullopt;
  }
  FilesChanged();
  return aside;
}

void OnFilesChanged(std::function<void()> hook) { ChangeHook() = std::move(hook); }

void FilesChanged() {
  // Calling an empty std::function throws, so without a hook this does nothing.
  if (ChangeHook()) ChangeHook()();
}

}  // namespace platform
