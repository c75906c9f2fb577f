#pragma once
// The folders a program finds by itself: its data folder when the user names none, and its
// assets beside the executable.
//
//   auto folder = platform::UserDataFolder("tallykeep");        // ~/.local/share/tallykeep
//   platform::MoveInEarlierData(folder.parent_path() / "Old/Name", folder);
//   auto assets = platform::AssetsBesideProgram("tallykeep");    // /usr/share/tallykeep
//
// Contract:
// - UserDataFolder gives the system's folder for the user's app data (on Linux
//   "$XDG_DATA_HOME/APP", by default "~/.local/share/APP"), created when missing; empty when the
//   system has none.
// - MoveInEarlierData moves the files of an earlier data folder into `folder` once: only while
//   `folder` holds no file of its own, so data written in the new place is never replaced. A
//   file that cannot be moved stays where it was (error line).
// - AssetsBesideProgram looks, relative to the running executable's folder BIN, for
//   "BIN/../share/APP" (an installed tree) and then "BIN/assets" (a build tree), and gives the
//   first that exists, or empty. No path of the machine that built it is compiled in.
#include <filesystem>
#include <string>

namespace platform {

std::filesystem::path UserDataFolder(const std::string& app);
void MoveInEarlierData(const std::filesystem::path& earlier, const std::filesystem::path& folder);
std::filesystem::path AssetsBesideProgram(const std::string& app);

}  // namespace platform

namespace platform {

// The user's pictures folder: $XDG_PICTURES_DIR, else the one user-dirs.dirs names (a
// Portuguese desktop calls it "Imagens"), else "~/Pictures"; empty without a home folder.
std::filesystem::path UserPicturesFolder();

}  // namespace platform
