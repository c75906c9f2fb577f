#pragma once
// The app's authored assets, read by name below one root folder.
//
//   platform::Assets::SetRoot(assetsDir);                        // once, at start
//   std::optional<std::string> json = platform::Assets::ReadText("games/Truco.json");
//   std::optional<std::string> svg = platform::Assets::ReadBytes("icons/truco.svg");
//
// Contract:
// - A name is a relative path with '/' separators. Names that could leave the root (absolute,
//   with a ".." part, empty) are refused with an error line and read as missing.
// - ReadBytes gives the file as is; ReadText also refuses (error line) a file that is not
//   UTF-8. A missing asset is nullopt with no log line: the caller knows what it meant.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Assets {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  static bool Exists(std::string_view name);
  static std::optional<std::string> ReadBytes(std::string_view name);
  static std::optional<std::string> ReadText(std::string_view name);
};

bool IsValidUtf8(std::string_view text);

}  // namespace platform
