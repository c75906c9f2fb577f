#pragma once
// The card games of the catalogue, how a game is decided and how players are grouped.
#include <cstdint>

namespace Vessora::Tallykeep::V2 {

enum class Game : std::int32_t {
  Bridge = 0,
  Buraco = 1,
  Cacheta = 2,
  Escopa = 3,
  MauMau = 4,
  PifPaf = 5,
  Poker = 6,
  Sueca = 7,
  Tranca = 8,
  Truco = 9,
  Outros = 10,
};

enum class Type : std::int32_t {
  Running = 0,
  BestOf = 1,
};

enum class TypePlayers : std::int32_t {
  Single = 0,
  Doubles = 1,
  Trios = 2,
};

// People per scoring column.
constexpr int GroupSize(TypePlayers grouping) { return static_cast<int>(grouping) + 1; }

// Scoring columns for a table of `numberOfPlayers` people.
constexpr int NumberOfGroups(int numberOfPlayers, TypePlayers grouping) {
  return numberOfPlayers / GroupSize(grouping);
}

}  // namespace Vessora::Tallykeep::V2
