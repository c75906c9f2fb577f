#pragma once
// The game record: which game, how it is decided, who plays, and every match so far.
//
//   auto gambling = std::make_shared<Gambling>();
//   gambling->SetGame(Game::Truco);
//   gambling->SetType(Type::BestOf);
//   gambling->SetNumberOfMatches(3);
//   gambling->SetPlayers({{0, {"Ana", "Bia"}}, {1, {"Caio", "Duda"}}});
//   gambling->Matches().push_back(std::make_shared<Match>());
//   bool over = gambling->IsGameEnding(data.VictoryByLowest());
//   std::string body = gambling->ToString();   // the upload's JSON text
//
// A copy of a record shares its Match and Score objects with the original.
//
// Errors: Game() raises NotSupportedError for a slug outside the catalogue; Type() and
// TypePlayers() raise ArgumentError for a text that names no value; SetPlayers raises
// KeyNotFoundError unless the map's keys are exactly 0..count-1; the scoring queries raise
// InvalidOperationError("Empty scores") for a match without scores.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/game.h"
#include "model/game_decision.h"
#include "model/match.h"

namespace Vessora::Tallykeep::V2 {

using MatchList = std::vector<std::shared_ptr<Match>>;
// Group index to the names of the group's members.
using PlayersMap = std::map<int, std::vector<std::string>>;
// Group index to a count of matches won.
using VictoryCounts = std::map<int, int>;

struct Gambling {
  static constexpr std::string_view kPlayersSeparator = " e ";

  std::optional<std::string> game;          // slug
  std::optional<std::string> type;          // "running" or "bestof"
  int num_matches = 0;
  std::optional<std::string> type_players;  // "single", "doubles" or "trios"
  int num_players = 0;                      // people, not groups
  std::vector<std::string> players;         // one entry per group, names joined by " e "
  MatchList matches;
  // Kept in the saved game beside the record, never in its JSON text.
  GameDecision decision;

  V2::Game Game() const;
  void SetGame(V2::Game value);
  V2::Type Type() const;
  void SetType(V2::Type value);
  int NumberOfMatches() const { return num_matches; }
  void SetNumberOfMatches(int value) { num_matches = value; }
  V2::TypePlayers TypePlayers() const;
  void SetTypePlayers(V2::TypePlayers value);
  int NumberOfPlayers() const { return num_players; }
  void SetNumberOfPlayers(int value) { num_players = value; }
  // A new map on every read; changing it changes nothing in the record.
  PlayersMap Players() const;
  void SetPlayers(const PlayersMap& value);
  MatchList& Matches() { return matches; }
  const MatchList& Matches() const { return matches; }
  void SetMatches(MatchList value) { matches = std::move(value); }

  VictoryCounts FindHighest() const;
  VictoryCounts FindLowest() const;
  PointTotals Totals() const;
  // By the decision rule: matches won, all matches played (sum) or a lone leader at the target.
  bool IsGameEnding(bool isVictoryByLowest) const;
  // A game played to a target is uploaded as a running game of the matches played.
  void SettleMatchCount();
  // The last match's scores (the same objects, in list order); nullopt without matches.
  std::optional<ScoreList> GetLastMatchScores() const;
  std::string ToString() const;
  // Why no screen can play the record (a game or grouping outside the catalogue), or nullopt.
  std::optional<std::string> WhyNotPlayable() const;

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("game", self.game);
    visit("type", self.type);
    visit("num_matches", self.num_matches);
    visit("type_players", self.type_players);
    visit("num_players", self.num_players);
    visit("players", self.players);
    visit("matches", self.matches);
  }

 private:
  VictoryCounts GetPlayersDictionary() const;
  VictoryCounts CountVictories(ScoreList (Match::*winners)() const) const;
};

}  // namespace Vessora::Tallykeep::V2
