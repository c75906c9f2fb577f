#pragma once
// Who plays, who wins: counts over the games kept on the phone.
//
//   Statistics stats = Statistics::Of(store.Groups());
//   stats.players[0].name, stats.players[0].WinRate(), stats.teams, stats.games
//   HeadToHead duel = HeadToHeadOf(store.Groups(), "Zé", "Ana");
//
// Contract:
// - Names are one person when their NameKey agrees ("Zé" = "ZÉ"); the name shown is the
//   spelling of the person's latest game. A pair or trio is the same set of people, in any order.
// - A player counts every game played, alone or in a group; a team only the games of that
//   very group. A victory is a game won (a tie wins nobody). Points per match are the group's
//   points over its matches. The longest streak counts games won in a row, oldest first.
// - Players and teams come most victories first, then most games, then by name; card games
//   most played first.
// - Head to head counts the games in which the two played in different groups.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"

namespace Vessora::Tallykeep::V2 {

struct CardGameStats {
  std::string game;  // slug
  int games = 0;
  long long playedSeconds = 0;
};

struct ParticipantStats {
  std::string key;
  std::string name;
  int size = 1;  // people: 1 a player, 2 a pair, 3 a trio
  int games = 0;
  int victories = 0;
  long long points = 0;
  int matches = 0;
  int longestStreak = 0;
  int64_t lastPlayed = 0;

  double WinRate() const { return games ? static_cast<double>(victories) / games : 0; }
  double AveragePointsPerMatch() const { return matches ? static_cast<double>(points) / matches : 0; }
};

struct Statistics {
  std::vector<CardGameStats> games;
  std::vector<ParticipantStats> players;
  std::vector<ParticipantStats> teams;

  // `rows` oldest game first, as HistoryStore::Groups gives them; only `game` when given.
  static Statistics Of(const std::vector<GroupRow>& rows, const std::optional<std::string>& game = std::nullopt);
};

struct HeadToHead {
  int games = 0;
  int firstWins = 0;
  int secondWins = 0;
  int neither = 0;  // ties and games a third group won
};

HeadToHead HeadToHeadOf(const std::vector<GroupRow>& rows, const std::string& first, const std::string& second);

}  // namespace Vessora::Tallykeep::V2
