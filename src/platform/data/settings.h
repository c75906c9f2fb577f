#pragma once
// The stored settings: texts and integers by key, kept for the app across runs.
//
//   platform::Settings::SetString("UserToken", token);
//   if (platform::Settings::HasKey("UserToken")) ...
//   int since = platform::Settings::GetInt("CurrentTime", 0);
//   platform::Settings::DeleteAll();                       // sign-out
//
// Contract:
// - The store is the file "settings.json" (or a StoredValues file) in the data folder (DataFolder::Set first), a JSON
//   object of keys to texts or integers, mode 0600 (it holds the user token).
// - Every call reads the file; every change rewrites it atomically before returning, so a kill
//   at any moment leaves the store as it was before or after the change. A change returns
//   false (and logs an error line) when it could not be stored.
// - A key holds a text or an integer, not both: GetString of an integer key and GetInt of a
//   text key give the default. Storing no text (nullopt) stores the empty text.
// - A damaged file (not JSON, or not an object of texts and integers) reads as empty, is
//   renamed to "settings.json.damaged-<UTC time>" and logged as an error line. A file that
//   cannot be read this time (no file descriptor left, an I/O error) is left as it is: reads
//   give the defaults and changes return false, both with an error line.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One store file of the data folder; Settings is the one named "settings.json". Other files
// keep values that must outlive Settings::DeleteAll (the user's preferences).
class StoredValues {
 public:
  explicit constexpr StoredValues(std::string_view fileName) : fileName_(fileName) {}

  bool HasKey(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool SetString(std::string_view key, std::optional<std::string_view> value) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool SetInt(std::string_view key, int value) const;
  bool DeleteKey(std::string_view key) const;
  bool DeleteAll() const;

 private:
  std::string_view fileName_;
};

class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool SetString(std::string_view key, std::optional<std::string_view> value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetInt(std::string_view key, int value);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
};

}  // namespace platform
