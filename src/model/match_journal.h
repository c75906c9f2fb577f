#pragma once
// The journal of the open match: a small text file beside the saved game, appended as points
// change, so that a kill between two confirmed matches loses (almost) nothing. Lines:
//
//   TKJ 1 <game key, 16 hex digits> <match number>   the first line
//   P <group> <points>                               a group's points now
//   T <whole seconds>                                the match clock
//   C <group> <before> <after>                       a gesture's change, for undo
//   U                                                the newest change was undone
//
// The game key names the saved game the match belongs to (GameKey), so a journal of another
// game, another match or another version is never replayed.
//
//   std::string head = JournalHeader(GameKey(confirmed, initialValue), confirmed.matches.size() + 1);
//   std::optional<JournalReplay> replay = ReadJournal(text, head, groups);
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/gambling.h"
#include "model/point_changes.h"

namespace Vessora::Tallykeep::V2 {

struct JournalReplay {
  std::map<int, int> points;  // group to points, for the groups that changed
  int seconds = 0;
  PointChanges changes;
};

// A fingerprint of the saved game (its confirmed matches and initial value).
std::uint64_t GameKey(const Gambling& confirmed, int initialValue);
std::string JournalHeader(std::uint64_t key, std::size_t matchNumber);

std::string PointsLine(int group, int points);
std::string ClockLine(int seconds);
std::string ChangeLine(const PointChanges::Change& change);
std::string UndoLine();

// What a journal holds, or nullopt when it is not this match's journal or is damaged in any
// way: another header, a line cut short, an unknown line, a group outside 0..groups-1.
std::optional<JournalReplay> ReadJournal(std::string_view text, std::string_view header, int groups);

}  // namespace Vessora::Tallykeep::V2
