/*
 * Turns a stored record's JSON into readable lines in one pass over its matches, adding up each
 * group's points on the way for the closing totals.
 */
#include "history_screens/sheet_text.h"

#include <vector>

#include "model/gambling.h"
#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {

namespace {

// A group without a name gets its number counted from one: index 4 among three players gives
// "Grupo 5".
std::string GroupName(const std::vector<std::string>& players, int group) {
  if (group < 0 || group >= static_cast<int>(players.size())) return "Grupo " + std::to_string(group + 1);
  return players[group];
}

}  // namespace

std::string SheetText(std::string_view record) {
  Gambling gambling;
  auto json = platform::JsonValue::Parse(record);
  // Text that does not parse and JSON that is no such record end in the same sentence, returned in
  // place of the sheet.
  if (!json || !platform::RecordFromJson(*json, gambling)) return "Não foi possível ler esta partida.";
  std::vector<long long> totals(gambling.players.size(), 0);
  std::string text;
  int number = 0;
  for (const auto& match : gambling.Matches()) {
    text += "Partida " + std::to_string(++number) + " · " + match->Time().value_or("00:00:00") + "\n";
    for (const auto& score : match->Scores()) {
      text += "   " + GroupName(gambling.players, score->player) + ": " + std::to_string(score->points) + "\n";
      // Points of a group outside the players' list are printed above but have no total to go to;
      // the check keeps the index within totals.
      if (score->player >= 0 && score->player < static_cast<int>(totals.size())) totals[score->player] += score->points;
    }
  }
  text += "Total\n";
  for (size_t group = 0; group < totals.size(); ++group)
    text += "   " + gambling.players[group] + ": " + std::to_string(totals[group]) + "\n";
  return text;
}

}  // namespace Vessora::Tallykeep::V2
