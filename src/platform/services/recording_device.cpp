/*
 * Records the shared picture in a list, then either saves it to the folder or, with browserFiles
 * set, reports a download.
 */
#include "platform/services/device.h"
#include "platform/services/shared_pictures.h"

namespace platform {

ShareResult RecordingDevice::Share(const UserFile& picture, const std::string& text) {
  shared.push_back(picture);
  if (!browserFiles) return SaveSharedPicture(*this, picture, text);
  ShareResult result;
  result.way = ShareResult::Way::Downloaded;
  result.textCopied = CopyText(text);
  return result;
}

}  // namespace platform
