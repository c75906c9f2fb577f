#pragma once
// Helpers for tests of files on disk: a private temporary folder and writes killed mid-way.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace data_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tk-data-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteRaw(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadRaw(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files that KeepAside made of `original`.
inline std::vector<std::filesystem::path> AsideCopiesOf(const std::filesystem::path& original) {
  const std::string prefix = original.filename().string() + ".damaged-";
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(original.parent_path())) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

inline std::filesystem::perms PermissionsOf(const std::filesystem::path& file) {
  return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
}

// Runs `writeForever` in a child process, kills it with SIGKILL after a random pause, and calls
// `check` once the child is gone; `rounds` times, with a fixed seed so failures repeat.
inline void KillWhileWriting(int rounds, const std::function<void()>& writeForever, const std::function<void()>& check) {
  std::mt19937 random(7151);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 30000);
  for (int round = 0; round < rounds; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      writeForever();
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    check();
  }
}

// Runs `body` in a child process and gives its exit status; the child's limits and identity
// changes stay in the child.
inline int RunInChild(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child process: `folder` can no longer be written, by the superuser either (who becomes
// an ordinary user owning the folder). The parent gets it back with RestoreWritePermission.
inline void DropWritePermission(const std::filesystem::path& folder) {
  ::chmod(folder.c_str(), 0500);
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) (void)::chown(entry.path().c_str(), kNobody, kNobody);
    (void)::chown(folder.c_str(), kNobody, kNobody);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(90);
  }
}

inline void RestoreWritePermission(const std::filesystem::path& folder) { ::chmod(folder.c_str(), 0700); }

}  // namespace data_test
