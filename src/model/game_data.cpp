/*
 * Loads a game's settings from a JSON asset and refuses what is incomplete or out of range.
 * LoadGameData finds and parses the text, GameData::FromJson checks the outer object and its
 * fields, and the Read overloads each convert one type of field, going through
 * TypePlayersData::FromJson for the player options. A failure at any depth travels up as false or
 * nullopt, and LoadGameData turns it into one error line, so callers get either complete settings
 * or none.
 */
#include "model/game_data.h"

#include <algorithm>

#include "model/game_utils.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"

namespace Vessora::Tallykeep::V2 {
namespace {

using platform::JsonValue;

// The overloads share one rule: false for a field that is missing or of the wrong type, with `out`
// left untouched. ReadOptional depends on that to keep defaults.
bool Read(const JsonValue& fields, std::string_view key, int& out) {
  auto value = fields.GetInt(key);
  if (value) out = *value;
  return value.has_value();
}

bool Read(const JsonValue& fields, std::string_view key, bool& out) {
  auto value = fields.GetBool(key);
  if (value) out = *value;
  return value.has_value();
}

bool Read(const JsonValue& fields, std::string_view key, std::string& out) {
  auto value = fields.GetString(key);
  if (value) out = std::move(*value);
  return value.has_value();
}

bool Read(const JsonValue& fields, std::string_view key, std::vector<int>& out) {
  auto items = fields.GetArray(key);
  if (!items) return false;
  // Collected apart and moved at the end, so one bad item rejects the whole list without leaving
  // half of it in `out`.
  std::vector<int> values;
  for (const JsonValue& item : *items) {
    auto value = item.AsInt();
    if (!value) return false;
    values.push_back(*value);
  }
  out = std::move(values);
  return true;
}

bool Read(const JsonValue& fields, std::string_view key, std::vector<TypePlayersData>& out) {
  auto items = fields.GetArray(key);
  if (!items) return false;
  std::vector<TypePlayersData> options;
  for (const JsonValue& item : *items) {
    auto option = TypePlayersData::FromJson(item);
    if (!option) return false;
    options.push_back(*option);
  }
  out = std::move(options);
  return true;
}

bool Read(const JsonValue& fields, std::string_view key, Game& out) {
  auto name = fields.GetString(key);
  // The asset gives the game by name, not by its enumeration number; an unknown name fails the
  // read.
  auto game = name ? GameUtils::GameFromName(*name) : std::nullopt;
  if (game) out = *game;
  return game.has_value();
}

// A field the asset may leave out (keeping `out`); present, it must have its type.
template <class T>
bool ReadOptional(const JsonValue& fields, std::string_view key, T& out) {
  return !fields.Get(key) || Read(fields, key, out);
}

// FormsColumns checks only the groupings listed here, so a new TypePlayers value must be added to
// this list as well as to Allows.
constexpr TypePlayers kGroupings[] = {TypePlayers::Single, TypePlayers::Doubles, TypePlayers::Trios};

// At least one allowed grouping, and every allowed one forms at least one column.
bool FormsColumns(const TypePlayersData& option) {
  bool anyGrouping = false;
  for (TypePlayers grouping : kGroupings) {
    if (!option.Allows(grouping)) continue;
    anyGrouping = true;
    // The division rounds down: 2 people as trios give 2 / 3 = 0 columns and the option is
    // refused, while 4 people as trios give 1 and pass.
    if (NumberOfGroups(option.NumberOfPlayers(), grouping) < 1) return false;
  }
  return anyGrouping;
}

}  // namespace

bool TypePlayersData::Allows(TypePlayers grouping) const {
  switch (grouping) {
    case TypePlayers::Single: return _single;
    case TypePlayers::Doubles: return _doubles;
    case TypePlayers::Trios: return _trios;
  }
  return false;
}

std::optional<TypePlayersData> TypePlayersData::FromJson(const JsonValue& json) {
  TypePlayersData option;
  bool complete = Read(json, "_quantity", option._quantity) && Read(json, "_single", option._single) &&
                  Read(json, "_doubles", option._doubles) && Read(json, "_trios", option._trios);
  if (!complete || !FormsColumns(option)) return std::nullopt;
  return option;
}

std::optional<GameData> GameData::FromJson(const JsonValue& json) {
  // An absent "type" compares unequal to the text, so it is refused too.
  if (json.GetString("type") != "GameData") return std::nullopt;
  auto fields = json.Get("fields");
  if (!fields) return std::nullopt;
  GameData data;
  bool complete = Read(*fields, "_game", data._game) && Read(*fields, "_icon", data._icon) &&
                  Read(*fields, "_rules", data._rules) && Read(*fields, "_bestOfValues", data._bestOfValues) &&
                  Read(*fields, "_runningValues", data._runningValues) && Read(*fields, "_players", data._players) &&
                  Read(*fields, "_hasInitialPoints", data._hasInitialPoints) &&
                  Read(*fields, "_mininumPoints", data._mininumPoints) &&
                  Read(*fields, "_maximumPoints", data._maximumPoints) &&
                  Read(*fields, "_victoryByLowest", data._victoryByLowest);
  // At least one player option is required, but the best-of and running lists may be empty. Equal
  // minimum and maximum points are accepted.
  if (!complete || data._players.empty() || data._mininumPoints > data._maximumPoints) return std::nullopt;
  // Set before the optional fields are read, so an asset without "_targetPoints" plays to its
  // maximum points. It has to follow the required reads, which fill in that maximum.
  data._targetPoints = data._maximumPoints;
  const bool optionalComplete = ReadOptional(*fields, "_targetPoints", data._targetPoints) &&
                                ReadOptional(*fields, "_targetStep", data._targetStep) &&
                                ReadOptional(*fields, "_quickPoints", data._quickPoints) &&
                                ReadOptional(*fields, "_numberPad", data._numberPad) &&
                                ReadOptional(*fields, "_pointsMultiple", data._pointsMultiple);
  // Quick steps may be negative; only zero is refused, as it would change no score.
  const bool stepsUsable = std::none_of(data._quickPoints.begin(), data._quickPoints.end(), [](int step) { return step == 0; });
  // The limits also cover values that were left out: with a maximum of 0 and no "_targetPoints",
  // the target becomes 0 and the asset is refused.
  if (!optionalComplete || !stepsUsable || data._targetStep < 1 || data._targetPoints < 1 || data._pointsMultiple < 1)
    return std::nullopt;
  return data;
}

std::vector<int> GameData::TargetValues() const {
  constexpr int kSteps = 99;
  std::vector<int> values;
  for (int k = 1; k <= kSteps; ++k) values.push_back(k * _targetStep);
  // The game's own target is always among the choices, once. With a step of 5 the multiples run
  // from 5 to 495: a target of 100 is already there, 500 is added at the end, and 12 is sorted in
  // between 10 and 15.
  if (std::find(values.begin(), values.end(), _targetPoints) == values.end()) {
    values.push_back(_targetPoints);
    std::sort(values.begin(), values.end());
  }
  return values;
}

std::string GameDataAssetName(std::string_view displayName) {
  // The display name goes into the path unchanged, so the asset's file name must match it exactly.
  return "games/" + std::string(displayName) + ".json";
}

std::optional<GameData> LoadGameData(std::string_view displayName) {
  const std::string name = GameDataAssetName(displayName);
  std::optional<std::string> text = platform::Assets::ReadText(name);
  if (!text) {
    platform::Log::Error("Game settings not found: " + name);
    return std::nullopt;
  }
  std::optional<JsonValue> json = JsonValue::Parse(*text);
  // Text that is not JSON and JSON that FromJson refuses both end as nullopt and share the message
  // below.
  std::optional<GameData> data = json ? GameData::FromJson(*json) : std::nullopt;
  if (!data) platform::Log::Error("Game settings are not a usable GameData: " + name);
  return data;
}

}  // namespace Vessora::Tallykeep::V2
