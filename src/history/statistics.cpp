/*
 * Turns the history's rows, one per group per game, into totals in a single pass. Each row feeds a
 * Tally of players and, when it names at least two people, a Tally of teams, both ranked at the
 * end. The rows of one game must be adjacent and the games oldest first: game counts, streaks and
 * the names shown all depend on that order.
 */
#include "history/statistics.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "history/name_key.h"

namespace Vessora::Tallykeep::V2 {
namespace {

// `index` gives a key's place in both `list` and `currentStreak`, which grow together. Places are
// kept rather than pointers because a growing vector moves its items.
struct Tally {
  std::vector<ParticipantStats> list;
  std::unordered_map<std::string, size_t> index;
  std::vector<int> currentStreak;

  void Count(const std::string& key, const std::string& name, int size, const GroupRow& row) {
    auto [at, added] = index.try_emplace(key, list.size());
    if (added) {
      list.push_back({key, name, size});
      currentStreak.push_back(0);
    }
    ParticipantStats& stats = list[at->second];
    int& streak = currentStreak[at->second];
    // Overwritten on every row, so the spelling of the latest game remains.
    stats.name = name;
    ++stats.games;
    stats.points += row.points;
    stats.matches += row.matches;
    stats.lastPlayed = std::max(stats.lastPlayed, row.endedAt);
    // Won, won, lost, won runs 1, 2, 0, 1, and the longest stays 2.
    streak = row.won ? streak + 1 : 0;
    stats.victories += row.won;
    stats.longestStreak = std::max(stats.longestStreak, streak);
  }

  // Sorting breaks the places held in `index`, so this is callable only on a Tally given up with
  // std::move.
  std::vector<ParticipantStats> Ranked() && {
    std::sort(list.begin(), list.end(), [](const ParticipantStats& a, const ParticipantStats& b) {
      // The swapped sides sort victories and games downwards while the key goes upwards: 5
      // victories in 9 games come before 5 in 7.
      return std::tie(b.victories, b.games, a.key) < std::tie(a.victories, a.games, b.key);
    });
    return std::move(list);
  }
};

// Sorting makes the key independent of seat order: "ze", "ana" and "ana", "ze" both give "ana+ze".
std::string TeamKey(std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  std::string key;
  for (const auto& part : keys) key += (key.empty() ? "" : "+") + part;
  return key;
}

std::string TeamName(const std::vector<std::string>& members) {
  std::string name;
  for (const auto& member : members) name += (name.empty() ? "" : std::string(Gambling::kPlayersSeparator)) + member;
  return name;
}

}  // namespace

Statistics Statistics::Of(const std::vector<GroupRow>& rows, const std::optional<std::string>& game) {
  Statistics stats;
  std::unordered_map<std::string, size_t> gameIndex;
  Tally players, teams;
  int64_t lastGameId = -1;
  for (const GroupRow& row : rows) {
    if (game && row.game != *game) continue;
    // A game has a row for each group, but its count and duration are taken from the first only;
    // two groups would otherwise double them.
    if (row.gameId != lastGameId) {
      lastGameId = row.gameId;
      auto [at, added] = gameIndex.try_emplace(row.game, stats.games.size());
      if (added) stats.games.push_back({row.game});
      ++stats.games[at->second].games;
      stats.games[at->second].playedSeconds += row.playedSeconds;
    }
    std::vector<std::string> keys;
    for (const auto& member : row.members) {
      std::string key = NameKey(member);
      if (key.empty()) continue;
      players.Count(key, member, 1, row);
      keys.push_back(std::move(key));
    }
    if (keys.size() > 1) teams.Count(TeamKey(keys), TeamName(row.members), static_cast<int>(keys.size()), row);
  }
  std::sort(stats.games.begin(), stats.games.end(), [](const CardGameStats& a, const CardGameStats& b) {
    return std::tie(b.games, a.game) < std::tie(a.games, b.game);
  });
  stats.players = std::move(players).Ranked();
  stats.teams = std::move(teams).Ranked();
  return stats;
}

HeadToHead HeadToHeadOf(const std::vector<GroupRow>& rows, const std::string& first, const std::string& second) {
  const std::string firstKey = NameKey(first), secondKey = NameKey(second);
  HeadToHead duel;
  if (firstKey.empty() || secondKey.empty() || firstKey == secondKey) return duel;
  auto holds = [](const GroupRow& row, const std::string& key) {
    return std::any_of(row.members.begin(), row.members.end(), [&](const std::string& m) { return NameKey(m) == key; });
  };
  for (size_t begin = 0; begin < rows.size();) {
    // `begin` to `end` spans the rows of one game.
    size_t end = begin;
    while (end < rows.size() && rows[end].gameId == rows[begin].gameId) ++end;
    const GroupRow* a = nullptr;
    const GroupRow* b = nullptr;
    for (size_t i = begin; i < end; ++i) {
      if (!a && holds(rows[i], firstKey)) a = &rows[i];
      if (!b && holds(rows[i], secondKey)) b = &rows[i];
    }
    // The same row for both means they played together, which is no duel.
    if (a && b && a != b) {
      ++duel.games;
      if (a->won) ++duel.firstWins;
      else if (b->won) ++duel.secondWins;
      else ++duel.neither;
    }
    begin = end;
  }
  return duel;
}

}  // namespace Vessora::Tallykeep::V2
