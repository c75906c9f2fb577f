// A backup file of any content imported into a store holding one game: it is refused with a
// message and the store is left as it was, or it is taken whole and the games it added are
// there; nothing crashes.
#include <cstdlib>

#include "fuzz_support.h"
#include "history/backup.h"
#include "platform/data/assets.h"

using namespace Vessora::Tallykeep::V2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    platform::Assets::SetRoot(TK_ASSETS_DIR);
    return fuzz_support::ScratchFolder("tk-fuzz-backup");
  }();
  auto store = HistoryStore::Open(folder / "history.sqlite");
  if (!store) std::abort();
  FinishedGame kept;
  kept.game = "truco";
  kept.record = R"({"game":"truco","type":"running","num_matches":1,"type_players":"single","num_players":2,)"
                R"("players":["Zé","Ana"],"matches":[]})";
  if (!store->Add(kept)) std::abort();
  ImportOutcome outcome = ImportBackup(*store, fuzz_support::AsText(data, size));
  if (outcome.message.empty()) std::abort();
  if (store->Count(std::nullopt) != 1 + (outcome.ok ? outcome.added : 0)) std::abort();
  store.reset();
  fuzz_support::EmptyFolder(folder);
  return 0;
}
