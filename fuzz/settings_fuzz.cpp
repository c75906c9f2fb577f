// The stored settings read from whatever the file holds: every read gives a value or the
// default, and a damaged file is set aside so the next read starts empty.
#include <cstdlib>
#include <fstream>

#include "fuzz_support.h"
#include "platform/data/files.h"
#include "platform/data/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = fuzz_support::ScratchFolder("tk-fuzz-settings");
    platform::DataFolder::Set(made);
    return made;
  }();
  const std::string_view bytes = fuzz_support::AsText(data, size);
  std::ofstream(platform::DataFolder::File(platform::Settings::kFileName), std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  for (const char* key : {"UserToken", "Name", "CurrentTime", "StartDate", ""}) {
    (void)platform::Settings::HasKey(key);
    (void)platform::Settings::GetString(key, "default");
    (void)platform::Settings::GetInt(key, -1);
  }
  // Whatever was there, the store now reads as one consistent object: a key present once is
  // still present on the next read.
  bool present = platform::Settings::HasKey("UserToken");
  if (platform::Settings::HasKey("UserToken") != present) std::abort();
  fuzz_support::EmptyFolder(folder);
  return 0;
}
