#pragma once
// The kept games out of the phone and back: a CSV for spreadsheets and a JSON backup that
// can be imported again.
//
//   std::string csv = ExportCsv(store.All());         // one row per match and group
//   std::string backup = ExportBackup(store.All(), nowUtcSeconds);
//   ImportOutcome outcome = ImportBackup(store, text);  // outcome.message for the user
//
// Contract:
// - The CSV is UTF-8 (with a byte order mark, so spreadsheets read the accents), a header
//   line, fields quoted when they hold a comma, a quote or a line break; a text field that a
//   spreadsheet would run as a formula (=, +, -, @ first) starts with an apostrophe.
// - The CSV's last column says how each game was decided ("Pontos corridos", "Melhor de 3",
//   "Soma dos pontos", "Até 3000 pontos").
// - The backup is {"format": "tallykeep-history", "version": 2, "exported_at": ..., "games": [...]},
//   each game with its client id, slug, record (as JSON), initial value, start, end, upload
//   state and decision ({"rule": ..., "target": ...}; version 1 had none: decided by victories).
// - Import merges: games whose client id is already kept are skipped, the others are added in
//   one transaction. A text that is not our backup, is cut short or damaged, or comes from a
//   newer version is refused whole with a message, and the store is left as it was. Imported
//   games that had not reached the service are kept here only, to be sent by choice.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_store.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr const char* kBackupFormat = "tallykeep-history";
inline constexpr int kBackupVersion = 2;

std::string ExportCsv(const std::vector<StoredGame>& games);
std::string ExportBackup(const std::vector<StoredGame>& games, int64_t exportedAt);

struct ImportOutcome {
  bool ok = false;
  int added = 0;
  int skipped = 0;
  std::string message;  // Portuguese, for the user
};

ImportOutcome ImportBackup(HistoryStore& store, std::string_view text);

}  // namespace Vessora::Tallykeep::V2
