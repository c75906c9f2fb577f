/*
 * Writes and reads a text journal of the match in play, one line per event. The header ties it to
 * a game state and a match number, and reading starts only if that header matches exactly. Lines
 * are then replayed in order, and one bad line rejects the whole journal.
 */
#include "model/match_journal.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "model/game_state.h"
#include "platform/data/binary_record.h"

namespace Vessora::Tallykeep::V2 {

std::uint64_t GameKey(const Gambling& confirmed, int initialValue) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  // Hashes the binary form of the record and initial value, so a journal kept for other confirmed
  // matches gets a different header in practice.
  for (unsigned char c : platform::ToBinary(GameState(confirmed, initialValue))) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string JournalHeader(std::uint64_t key, std::size_t matchNumber) {
  // The longest header takes 44 characters with a 20-digit match number, so 64 is enough.
  char text[64];
  std::snprintf(text, sizeof text, "TKJ 1 %016" PRIx64 " %zu\n", key, matchNumber);
  return text;
}

std::string PointsLine(int group, int points) { return "P " + std::to_string(group) + " " + std::to_string(points) + "\n"; }
std::string ClockLine(int seconds) { return "T " + std::to_string(seconds) + "\n"; }
std::string ChangeLine(const PointChanges::Change& change) {
  return "C " + std::to_string(change.group) + " " + std::to_string(change.before) + " " + std::to_string(change.after) + "\n";
}
std::string UndoLine() { return "U\n"; }

std::optional<JournalReplay> ReadJournal(std::string_view text, std::string_view header, int groups) {
  if (text.substr(0, header.size()) != header) return std::nullopt;
  text.remove_prefix(header.size());
  // Each line ends in a newline, so a missing one means the last write did not finish; "P 1 12"
  // could be the start of "P 1 120".
  if (!text.empty() && text.back() != '\n') return std::nullopt;  // cut short
  JournalReplay replay;
  std::istringstream lines{std::string(text)};
  auto groupOk = [groups](int group) { return group >= 0 && group < groups; };
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind, rest;
    fields >> kind;
    int a = 0, b = 0, c = 0;
    if (kind == "P" && fields >> a >> b && groupOk(a)) {
      // A later line for the same group replaces the earlier value, so the last points written
      // win.
      replay.points[a] = b;
    } else if (kind == "T" && fields >> a && a >= 0) {
      replay.seconds = a;
    } else if (kind == "C" && fields >> a >> b >> c && groupOk(a)) {
      replay.changes.Record(a, b, c);
    } else if (kind == "U" && !replay.changes.Empty()) {
      replay.changes.Undo();
    } else {
      return std::nullopt;
    }
    // Leftover text after the expected numbers, as in "T 5 x", also rejects the journal.
    if (fields >> rest) return std::nullopt;
  }
  return replay;
}

}  // namespace Vessora::Tallykeep::V2
