/*
 * Turns a game record into plain table values in one pass over the matches, using a score's player
 * number as its column index.
 */
#include "scoring/score_sheet_table.h"

#include "scoring/names_text.h"

namespace Vessora::Tallykeep::V2 {

SheetTable MakeSheetTable(const Gambling& gambling, bool isVictoryByLowest, std::size_t confirmed) {
  SheetTable table;
  for (const auto& [group, names] : gambling.Players()) table.groups.push_back(JoinNames(names));
  const std::size_t groups = table.groups.size();
  table.showTotals = gambling.Type() == Type::Running;
  table.totals.assign(groups, 0);
  table.victories.assign(groups, 0);
  for (std::size_t m = 0; m < gambling.matches.size(); ++m) {
    const Match& match = *gambling.matches[m];
    SheetRow row;
    row.number = static_cast<int>(m) + 1;
    row.time = match.time.value_or("");
    row.open = m >= confirmed;
    row.points.assign(groups, 0);
    row.winners.assign(groups, false);
    for (const auto& score : match.scores) {
      // Scores without a column are left out of the row and the totals.
      if (score->player < 0 || static_cast<std::size_t>(score->player) >= groups) continue;
      row.points[score->player] = score->points;
      // The open match counts here too, unlike in the victories.
      table.totals[score->player] += score->points;
    }
    // Ties all win: if two groups share the best points, both are marked and both gain a victory.
    if (!row.open && !match.scores.empty()) {
      for (const auto& winner : isVictoryByLowest ? match.FindLowestScore() : match.FindHighestScore()) {
        if (winner->player < 0 || static_cast<std::size_t>(winner->player) >= groups) continue;
        row.winners[winner->player] = true;
        ++table.victories[winner->player];
      }
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace Vessora::Tallykeep::V2
