#pragma once
// The players the phone remembers for the players screen: the names used recently and the
// last table (its count, grouping and names in seat order), kept in "players.json" in the data
// folder, apart from the stored settings, so sign-out leaves them.
//
//   RememberedPlayers::Remember({.numberOfPlayers = 4, .grouping = TypePlayers::Doubles,
//                                .names = {"Ana", "Bia", "", "Duda"}});
//   for (const std::string& name : RememberedPlayers::RecentNames()) AddChip(name);
//   if (auto table = RememberedPlayers::LastTable()) Fill(*table);
//
// Contract:
// - Names are kept trimmed. A blank name is kept in the last table as "" (its seat had none)
//   and never among the recent names.
// - RecentNames: most recent first, at most kMaxRecentNames, one per player (NameKey), in the
//   spelling last typed.
// - A store that is missing or damaged reads as no table and no names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace Vessora::Tallykeep::V2 {

struct RememberedTable {
  int numberOfPlayers = 0;
  TypePlayers grouping = TypePlayers::Single;
  std::vector<std::string> names;
};

class RememberedPlayers {
 public:
  static constexpr std::string_view kFileName = "players.json";
  static constexpr size_t kMaxRecentNames = 8;

  static bool Remember(const RememberedTable& table);
  static std::optional<RememberedTable> LastTable();
  static std::vector<std::string> RecentNames();
};

}  // namespace Vessora::Tallykeep::V2
