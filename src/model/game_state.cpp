#include "model/game_state.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/data/binary_record.h"
#include "platform/data/files.h"

namespace Vessora::Tallykeep::V2 {
namespace {

// The record must name a game and a grouping of the catalogue, or no screen can play it.
std::optional<std::string> WhyNotPlayable(const Gambling& gambling) {
  try {
    gambling.Game();
    gambling.Type();
    gambling.TypePlayers();
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::nullopt;
}

void SetAside(const std::filesystem::path& file, const std::string& reason) {
  std::optional<std::filesystem::path> aside = platform::KeepAside(file);
  platform::Log::Error("Saved game " + file.string() + " can't be read (" + reason + ")" +
                       (aside ? "; kept as " + aside->string() : std::string()));
}

}  // namespace

bool SaveGameState(const std::filesystem::path& file, const Gambling& gambling, int initialValue) {
  return platform::WriteFileAtomically(file, platform::ToBinary(GameState(gambling, initialValue)));
}

std::optional<GameState> LoadGameState(const std::filesystem::path& file) {
  if (!platform::FileExists(file)) return std::nullopt;
  std::optional<std::string> bytes = platform::ReadFile(file);
  if (!bytes && !platform::IsTooLargeToRead(file)) {
    platform::Log::Error("Saved game " + file.string() + " can't be read now; it is left as it is");
    return std::nullopt;
  }
  if (!bytes) {
    SetAside(file, "too large");
    return std::nullopt;
  }
  platform::Decoded<GameState> state = platform::FromBinary<GameState>(*bytes);
  std::optional<std::string> fault = state.value ? WhyNotPlayable(state.value->CurrentGambling()) : state.error;
  if (fault) {
    SetAside(file, *fault);
    return std::nullopt;
  }
  return std::move(state.value);
}

bool DeleteGameState(const std::filesystem::path& file) { return platform::RemoveFile(file); }

}  // namespace Vessora::Tallykeep::V2
