// The saved game read back from damaged bytes: the tagged binary decoding alone, and the whole
// load from a file, which sets an unreadable file aside. A record that loads must save and load
// again to the same bytes.
#include <cstdlib>
#include <fstream>

#include "fuzz_support.h"
#include "model/game_state.h"
#include "platform/data/binary_record.h"

namespace {
namespace V2 = Vessora::Tallykeep::V2;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = fuzz_support::ScratchFolder("tk-fuzz-state");
  const std::string_view bytes = fuzz_support::AsText(data, size);

  platform::Decoded<V2::GameState> decoded = platform::FromBinary<V2::GameState>(bytes);
  if (decoded.value.has_value() == !decoded.error.empty()) std::abort();  // a value or a reason

  const std::filesystem::path file = folder / "GameState.dat";
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::optional<V2::GameState> loaded = V2::LoadGameState(file);
  if (loaded) {
    std::string again = platform::ToBinary(*loaded);
    platform::Decoded<V2::GameState> reread = platform::FromBinary<V2::GameState>(again);
    if (!reread.value || platform::ToBinary(*reread.value) != again) std::abort();
    if (!std::filesystem::exists(file)) std::abort();  // a good save stays where it is
  }
  fuzz_support::EmptyFolder(folder);
  return 0;
}
