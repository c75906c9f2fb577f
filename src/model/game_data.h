#pragma once
// A game's settings, authored as the asset "games/<display name>.json":
//
//   {"type": "GameData", "fields": {
//     "_game": "Truco",                       // enumeration name
//     "_icon": "icons/truco.svg",             // asset name of the icon picture
//     "_rules": "...",
//     "_bestOfValues": [1, 3, 5], "_runningValues": [1, 2, 3],
//     "_players": [{"_quantity": 2, "_single": true, "_doubles": false, "_trios": false}],
//     "_hasInitialPoints": false, "_mininumPoints": 0, "_maximumPoints": 12,
//     "_victoryByLowest": false,
//     "_targetPoints": 12, "_targetStep": 1,                    // optional: a game to N points
//     "_quickPoints": [3, 6, 9, 12], "_numberPad": false,       // optional: step buttons, a pad
//     "_pointsMultiple": 1}}                                     // optional: every score's divisor

//
//   std::optional<GameData> data = LoadGameData(GameUtils::DisplayName(Game::Truco));
//
// LoadGameData is null (with an error line) when the asset is missing or does not hold a
// usable GameData: every field present with its type, a known game, at least one player
// option, each allowing a grouping that forms at least one column, and points bounds in order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"
#include "platform/data/json_value.h"

namespace Vessora::Tallykeep::V2 {

class TypePlayersData {
 public:
  static std::optional<TypePlayersData> FromJson(const platform::JsonValue& json);

  int NumberOfPlayers() const { return _quantity; }
  bool Single() const { return _single; }
  bool Doubles() const { return _doubles; }
  bool Trios() const { return _trios; }
  bool Allows(TypePlayers grouping) const;

 private:
  int _quantity = 0;
  bool _single = false;
  bool _doubles = false;
  bool _trios = false;
};

class GameData {
 public:
  static std::optional<GameData> FromJson(const platform::JsonValue& json);

  V2::Game Game() const { return _game; }
  const std::string& Icon() const { return _icon; }
  const std::string& Rules() const { return _rules; }
  const std::vector<int>& BestOfValues() const { return _bestOfValues; }
  const std::vector<int>& RunningValues() const { return _runningValues; }
  const std::vector<TypePlayersData>& Players() const { return _players; }
  bool HasInitialPoints() const { return _hasInitialPoints; }
  int MinimumPoints() const { return _mininumPoints; }
  int MaximumPoints() const { return _maximumPoints; }
  bool VictoryByLowest() const { return _victoryByLowest; }
  // The target a game "to N points" starts at, and the step of its choices (N = step, 2 step,
  // ... 99 steps). Without them in the asset: the match maximum, by ones.
  int TargetPoints() const { return _targetPoints; }
  int TargetStep() const { return _targetStep; }
  std::vector<int> TargetValues() const;
  // Step buttons beside minus and plus (negative steps take points away), in asset order.
  const std::vector<int>& QuickPoints() const { return _quickPoints; }
  bool HasNumberPad() const { return _numberPad; }
  // Every score of a match is a multiple of it; 1 when the game allows any score.
  int PointsMultiple() const { return _pointsMultiple; }
  bool IsBestOfAvailable() const { return !_bestOfValues.empty(); }
  bool IsRunningAvailable() const { return !_runningValues.empty(); }

 private:
  V2::Game _game = V2::Game::Bridge;
  std::string _icon;
  std::string _rules;
  std::vector<int> _bestOfValues;
  std::vector<int> _runningValues;
  std::vector<TypePlayersData> _players;
  bool _hasInitialPoints = false;
  int _mininumPoints = 0;
  int _maximumPoints = 0;
  bool _victoryByLowest = false;
  int _targetPoints = 0;
  int _targetStep = 1;
  std::vector<int> _quickPoints;
  bool _numberPad = false;
  int _pointsMultiple = 1;
};

// Asset name of a game's settings: "games/<display name>.json".
std::string GameDataAssetName(std::string_view displayName);
std::optional<GameData> LoadGameData(std::string_view displayName);

}  // namespace Vessora::Tallykeep::V2
