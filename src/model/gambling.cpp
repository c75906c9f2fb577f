/*
 * Implements the game record: typed access to fields stored as text, and the scoring questions
 * asked of the matches. Enumerations are written as lowercase names and read without regard to
 * case, and a group's members share one string that is split and joined on demand. The scoring
 * queries rebuild their maps from the match list on each call, so nothing needs refreshing after a
 * match changes. Group numbers are positions in `players`, and a score's `player` refers to them.
 */
#include "model/gambling.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <utility>

#include "model/errors.h"
#include "model/game_utils.h"
#include "model/name_table.h"
#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr NameTable<Type, 2> kTypeNames = {{
    {"Running", Type::Running},
    {"BestOf", Type::BestOf},
}};

constexpr NameTable<TypePlayers, 3> kTypePlayersNames = {{
    {"Single", TypePlayers::Single},
    {"Doubles", TypePlayers::Doubles},
    {"Trios", TypePlayers::Trios},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The form of std::equal with both ends also compares lengths, so a mere prefix does not match.
  // Taking unsigned char keeps std::tolower defined for bytes above 127.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

template <class Enum, std::size_t N>
Enum ParseName(const NameTable<Enum, N>& names, const std::optional<std::string>& text, std::string_view what) {
  if (text) {
    for (const auto& [name, value] : names) {
      if (EqualsIgnoringCase(name, *text)) return value;
    }
  }
  // An absent text ends here as well and is reported as an empty name.
  throw ArgumentError("No " + std::string(what) + " named '" + text.value_or("") + "'");
}

template <class Enum, std::size_t N>
std::string LowerCaseName(const NameTable<Enum, N>& names, Enum value) {
  for (const auto& [name, candidate] : names) {
    if (candidate == value) return LowerCase(name);
  }
  throw ArgumentError("No name for value " + std::to_string(static_cast<int>(value)));
}

// Gives one piece more than there are separators: "Ana e Bia" becomes "Ana" and "Bia", and an
// empty text becomes one empty piece.
std::vector<std::string> Split(const std::string& text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + separator.size()) {
    pieces.push_back(text.substr(start, found - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += separator;
    joined += pieces[i];
  }
  return joined;
}

}  // namespace

V2::Game Gambling::Game() const { return GameUtils::SlugToGame(game); }

void Gambling::SetGame(V2::Game value) { game = GameUtils::GameToSlug(value); }

V2::Type Gambling::Type() const { return ParseName(kTypeNames, type, "game type"); }

void Gambling::SetType(V2::Type value) { type = LowerCaseName(kTypeNames, value); }

V2::TypePlayers Gambling::TypePlayers() const { return ParseName(kTypePlayersNames, type_players, "grouping"); }

void Gambling::SetTypePlayers(V2::TypePlayers value) { type_players = LowerCaseName(kTypePlayersNames, value); }

PlayersMap Gambling::Players() const {
  PlayersMap map;
  for (std::size_t group = 0; group < players.size(); ++group) {
    map[static_cast<int>(group)] = Split(players[group], kPlayersSeparator);
  }
  return map;
}

void Gambling::SetPlayers(const PlayersMap& value) {
  std::vector<std::string> joined;
  joined.reserve(value.size());
  // Looking up 0 to size-1 proves the keys are exactly those: keys 0 and 2 make a map of size 2,
  // and the search for 1 throws. `players` is assigned only after the loop, so a throw leaves the
  // record as it was.
  for (int group = 0; group < static_cast<int>(value.size()); ++group) {
    auto found = value.find(group);
    if (found == value.end()) throw KeyNotFoundError("No players for group " + std::to_string(group));
    joined.push_back(Join(found->second, kPlayersSeparator));
  }
  players = std::move(joined);
}

VictoryCounts Gambling::GetPlayersDictionary() const {
  VictoryCounts counts;
  // Groups start at zero so that one without a victory still appears in the result.
  for (std::size_t group = 0; group < players.size(); ++group) counts[static_cast<int>(group)] = 0;
  return counts;
}

// `winners` chooses which end of the scores wins a match. When it returns several scores, as for a
// tie, each of their groups gets a victory. A score whose player is not a group of this record is
// skipped rather than added as a new entry.
VictoryCounts Gambling::CountVictories(ScoreList (Match::*winners)() const) const {
  VictoryCounts counts = GetPlayersDictionary();
  for (const auto& match : matches) {
    for (const auto& winner : ((*match).*winners)()) {
      auto count = counts.find(winner->player);
      if (count != counts.end()) ++count->second;
    }
  }
  return counts;
}

VictoryCounts Gambling::FindHighest() const { return CountVictories(&Match::FindHighestScore); }

VictoryCounts Gambling::FindLowest() const { return CountVictories(&Match::FindLowestScore); }

PointTotals Gambling::Totals() const {
  PointTotals totals;
  for (std::size_t group = 0; group < players.size(); ++group) totals[static_cast<int>(group)] = 0;
  for (const auto& match : matches)
    for (const auto& score : match->scores) {
      // Points of a player outside the groups are left out, as in CountVictories.
      auto total = totals.find(score->player);
      if (total != totals.end()) total->second += score->points;
    }
  return totals;
}

void Gambling::SettleMatchCount() {
  // The decision is not part of the JSON text, so the match count must be settled before ToString
  // for the text to carry it. Under other rules num_matches is the planned length and stays.
  if (decision.rule == DecisionRule::Target) num_matches = static_cast<int>(matches.size());
}

bool Gambling::IsGameEnding(bool isVictoryByLowest) const {
  // The target rule comes first and does not look at `type` or num_matches, so a target game can
  // be asked even when its type text names no value.
  if (decision.rule == DecisionRule::Target) return IsTargetDecided(Totals(), decision.target, isVictoryByLowest);
  if (Type() != V2::Type::BestOf) return static_cast<int>(matches.size()) == num_matches;
  // The number of victories that decides the series is derived from num_matches. One group
  // reaching it ends the game, even with matches left to play.
  const int needed = GameUtils::FindTermIndexArithmeticProgression(num_matches);
  const VictoryCounts counts = isVictoryByLowest ? FindLowest() : FindHighest();
  return std::any_of(counts.begin(), counts.end(), [needed](const auto& entry) { return entry.second == needed; });
}

std::optional<ScoreList> Gambling::GetLastMatchScores() const {
  if (matches.empty()) return std::nullopt;
  return matches.back()->scores;
}

std::optional<std::string> Gambling::WhyNotPlayable() const {
  // The getters are called only for what they throw; their results are dropped. The first one to
  // fail supplies the message, so a bad game hides a bad type.
  try {
    Game();
    Type();
    TypePlayers();
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::nullopt;
}

std::string Gambling::ToString() const { return platform::ToJsonText(*this); }

}  // namespace Vessora::Tallykeep::V2
