#pragma once
// Short ways to build game records in tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/gambling.h"

namespace model_test {

using namespace Vessora::Tallykeep::V2;

inline Gambling NewGambling(Game game, Type type, int numMatches, TypePlayers grouping, int numPlayers) {
  Gambling gambling;
  gambling.SetGame(game);
  gambling.SetType(type);
  gambling.SetNumberOfMatches(numMatches);
  gambling.SetTypePlayers(grouping);
  gambling.SetNumberOfPlayers(numPlayers);
  return gambling;
}

// A match with one score per group, group k holding points[k].
inline std::shared_ptr<Match> MatchOf(const std::vector<int>& points, std::optional<std::string> time = std::nullopt) {
  auto match = std::make_shared<Match>();
  match->SetTime(std::move(time));
  for (int group = 0; group < static_cast<int>(points.size()); ++group) {
    match->Scores().push_back(std::make_shared<Score>(Score{group, points[group]}));
  }
  return match;
}

}  // namespace model_test
