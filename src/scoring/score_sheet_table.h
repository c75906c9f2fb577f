#pragma once
// What the score sheet shows of a game record, as plain values: one row per match with its
// number, clock time, each group's points and winners; the running total per group; the
// victories per group over the confirmed matches.
//
//   SheetTable table = MakeSheetTable(gambling, data.VictoryByLowest(), confirmed);
//   table.rows[0].points[1];   // group 1's points in the first match
#include <cstddef>
#include <string>
#include <vector>

#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

struct SheetRow {
  int number = 0;            // 1-based
  std::string time;          // "hh:mm:ss", empty before the clock first wrote it
  std::vector<int> points;   // one per group, column order
  std::vector<bool> winners; // confirmed matches: the best points, ties included
  bool open = false;         // the match being played
};

struct SheetTable {
  std::vector<std::string> groups;  // names joined with " e "
  std::vector<SheetRow> rows;
  bool showTotals = false;          // running games add up their points
  std::vector<long long> totals;
  std::vector<int> victories;       // confirmed matches only
};

// `confirmed` is the number of confirmed matches; a match after them is the open one.
SheetTable MakeSheetTable(const Gambling& gambling, bool isVictoryByLowest, std::size_t confirmed);

}  // namespace Vessora::Tallykeep::V2
