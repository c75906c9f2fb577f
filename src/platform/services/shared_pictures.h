#pragma once
// Where a desktop keeps the pictures the user shares: a folder of the user's pictures, set once
// at start. Sharing there writes the picture under a name of its own (never over an earlier
// one) and copies the text to the clipboard.
//
//   platform::SetSharedPicturesFolder(platform::UserPicturesFolder() / "Tallykeep");
//   ShareResult result = platform::SaveSharedPicture(device, picture, text);  // result.path
#include <filesystem>
#include <string>

#include "platform/services/device.h"

namespace platform {

void SetSharedPicturesFolder(std::filesystem::path folder);
const std::filesystem::path& SharedPicturesFolder();

// Creates the folder when missing; Failed (and an error line) when it is not set or the picture
// cannot be written.
ShareResult SaveSharedPicture(Device& device, const UserFile& picture, const std::string& text);

}  // namespace platform
