#pragma once
// What a finished game comes to, per group and as a whole: the facts the history lists and
// counts, worked out once when the game is stored.
//
//   GameResult result = GameResult::Of(gambling, data.VictoryByLowest());
//   result.groups[0].won, result.playedSeconds, result.Summary()   // "Ana venceu"
//
// A group wins the game when it alone won the most matches (the trophy's rule), or, in a game
// decided by points, when it alone has the best total; when several share the best, nobody
// wins and the game is a tie. Points are the sum over the matches.
#include <string>
#include <vector>

#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

struct GroupResult {
  std::vector<std::string> members;  // as typed
  int points = 0;                    // over all matches
  int victories = 0;                 // matches won
  bool won = false;                  // the game
};

struct GameResult {
  std::vector<GroupResult> groups;
  int matches = 0;
  long long playedSeconds = 0;  // the matches' clock times added up

  static GameResult Of(const Gambling& gambling, bool victoryByLowest);
  // "Ana venceu", "Ana e Bia venceram" or "Empate".
  std::string Summary() const;
  // Every group's names, groups apart with " x ": "Ana e Bia x Caio e Duda".
  std::string Players() const;
};

// "hh:mm:ss" (hours may run past 99) as seconds; 0 for text of another shape.
long long ClockSeconds(const std::optional<std::string>& time);

}  // namespace Vessora::Tallykeep::V2
