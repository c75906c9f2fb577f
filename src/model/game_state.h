#pragma once
// The saved game: the whole record and the typed initial value, kept in one file between
// confirmed matches.
//
//   SaveGameState(file, *gambling, initialValue);       // false: not saved, error logged
//   if (auto state = LoadGameState(file)) { ... state->CurrentGambling() ... }
//   DeleteGameState(file);
//
// Contract:
// - SaveGameState replaces the file atomically: a kill or failure at any moment leaves the
//   previous save or the new one, never a partial file.
// - LoadGameState gives nullopt without logging when there is no file. A file that cannot be
//   read as a playable GameState (damaged, another encoding, another record type, a game or
//   grouping that names no value) gives nullopt, is renamed to "<file>.damaged-<UTC time>"
//   and logged as an error line. A read that fails for a passing reason (no file descriptor
//   left, an I/O error) gives nullopt with an error line and leaves the file as it is.
// - DeleteGameState removes the file when it exists.
#include <filesystem>
#include <optional>
#include <string_view>

#include "model/gambling.h"

namespace Vessora::Tallykeep::V2 {

class GameState {
 public:
  static constexpr std::string_view kRecordType = "GameState";

  GameState() = default;
  GameState(Gambling gambling, int initialValue) : _gambling(std::move(gambling)), _initialValue(initialValue) {}

  const Gambling& CurrentGambling() const { return _gambling; }
  Gambling& CurrentGambling() { return _gambling; }
  int InitialValue() const { return _initialValue; }

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("_gambling", self._gambling);
    visit("_initialValue", self._initialValue);
  }

 private:
  Gambling _gambling;
  int _initialValue = 0;
};

bool SaveGameState(const std::filesystem::path& file, const Gambling& gambling, int initialValue);
std::optional<GameState> LoadGameState(const std::filesystem::path& file);
bool DeleteGameState(const std::filesystem::path& file);

}  // namespace Vessora::Tallykeep::V2
