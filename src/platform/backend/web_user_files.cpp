// The web backend's clipboard, shares, downloads and file picker, on the browser's calls
// (navigator.clipboard, the Web Share API, a link's download, a file input). The page's side
// is backend/web/user_files.js.
#include <emscripten.h>

#include "platform/backend/sdl_backend.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

std::function<void(UserFile)>& PendingPick() {
  static std::function<void(UserFile)> pick;
  return pick;
}

}  // namespace

extern "C" {

// The file the user chose; called by the page outside any frame.
EMSCRIPTEN_KEEPALIVE void tk_web_file_picked(const char* name, const char* type, const char* bytes, int length) {
  std::function<void(UserFile)> pick = std::move(PendingPick());
  PendingPick() = nullptr;
  if (!pick || !Engine::HasCurrent()) return;
  UserFile file{name, type, std::string(bytes, size_t(length))};
  Engine::Current().Guard("picked file", nullptr, [&pick, &file] { pick(std::move(file)); });
}

}  // extern "C"

bool SdlDevice::CopyText(const std::string& text) {
  return EM_ASM_INT({ return Module.tkCopyText(UTF8ToString($0)) ? 1 : 0; }, text.c_str()) != 0;
}

ShareResult SdlDevice::Share(const UserFile& picture, const std::string& text) {
  int way = EM_ASM_INT({ return Module.tkShare(UTF8ToString($0), UTF8ToString($1), HEAPU8.slice($2, $2 + $3), UTF8ToString($4)); },
                       picture.name.c_str(), picture.mimeType.c_str(), picture.bytes.data(), int(picture.bytes.size()),
                       text.c_str());
  ShareResult result;
  result.way = way == 1 ? ShareResult::Way::SystemShare : ShareResult::Way::Downloaded;
  result.textCopied = way == 2;
  return result;
}

bool SdlDevice::OfferDownload(const UserFile& file) {
  EM_ASM({ Module.tkDownload(UTF8ToString($0), UTF8ToString($1), HEAPU8.slice($2, $2 + $3)); }, file.name.c_str(),
         file.mimeType.c_str(), file.bytes.data(), int(file.bytes.size()));
  return true;
}

void SdlDevice::PickFile(const std::string& accept, std::function<void(UserFile)> onPicked) {
  PendingPick() = std::move(onPicked);
  EM_ASM({ Module.tkPickFile(UTF8ToString($0)); }, accept.c_str());
}

}  // namespace platform
