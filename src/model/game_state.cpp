/*
 * Writes a game to one tagged file and reads it back only if it can be played on. The decision
 * rule travels beside the record's own fields, so saving adds it after the record is turned to
 * JSON and loading reads it in a separate step. Loading runs a chain of checks in which the first
 * fault stops the rest, and a faulty file is moved aside.
 */
#include "model/game_state.h"

#include "platform/core/log.h"
#include "platform/data/binary_record.h"
#include "platform/data/files.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr std::string_view kDecisionField = "_decision";

// Saves from before the rule existed have no such field: they are decided by victories.
std::optional<std::string> ReadDecision(const platform::JsonValue& fields, GameDecision& out) {
  std::optional<platform::JsonValue> stored = fields.Get(kDecisionField);
  // An absent field is no fault and leaves `out` as it was; a present but bad one is passed on as
  // a fault.
  return stored ? ReadGameDecision(*stored, out) : std::nullopt;
}

void SetAside(const std::filesystem::path& file, const std::string& reason) {
  std::optional<std::filesystem::path> aside = platform::KeepAside(file);
  platform::Log::Error("Saved game " + file.string() + " can't be read (" + reason + ")" +
                       (aside ? "; kept as " + aside->string() : std::string()));
}

}  // namespace

bool SaveGameState(const std::filesystem::path& file, const Gambling& gambling, int initialValue) {
  nlohmann::ordered_json fields = platform::RecordToJson(GameState(gambling, initialValue));
  fields[std::string(kDecisionField)] = GameDecisionJson(gambling.decision);
  return platform::WriteFileAtomically(file, platform::EncodeTagged(GameState::kRecordType, std::move(fields)));
}

std::optional<GameState> LoadGameState(const std::filesystem::path& file) {
  if (!platform::FileExists(file)) return std::nullopt;
  std::optional<std::string> bytes = platform::ReadFile(file);
  // A file over the size limit would fail on each later read too, so it is not treated as a
  // passing failure but set aside below.
  if (!bytes && !platform::IsTooLargeToRead(file)) {
    platform::Log::Error("Saved game " + file.string() + " can't be read now; it is left as it is");
    return std::nullopt;
  }
  if (!bytes) {
    SetAside(file, "too large");
    return std::nullopt;
  }
  platform::Decoded<platform::JsonValue> fields = platform::DecodeTagged(*bytes, GameState::kRecordType);
  GameState state;
  std::optional<std::string> fault = fields.error.empty() ? std::nullopt : std::optional(fields.error);
  // `fields.value` is read only once decoding reported no error; each later step relies on the
  // same `!fault` guard.
  if (!fault && !platform::RecordFromJson(*fields.value, state)) fault = "fields of GameState are missing or of the wrong type";
  if (!fault) fault = ReadDecision(*fields.value, state.CurrentGambling().decision);
  // Runs last because it judges the record together with the rule just read into it.
  if (!fault) fault = state.CurrentGambling().WhyNotPlayable();
  if (fault) {
    SetAside(file, *fault);
    return std::nullopt;
  }
  return state;
}

bool DeleteGameState(const std::filesystem::path& file) { return platform::RemoveFile(file); }

}  // namespace Vessora::Tallykeep::V2
