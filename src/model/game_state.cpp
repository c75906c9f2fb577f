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

constexpr std::string_view kDecisionField = "_decision";

nlohmann::ordered_json DecisionJson(const GameDecision& decision) {
  return {{"rule", std::string(DecisionRuleName(decision.rule))}, {"target", decision.target}};
}

// Saves from before the rule existed have no such field: they are decided by victories.
std::optional<std::string> ReadDecision(const platform::JsonValue& fields, GameDecision& out) {
  std::optional<platform::JsonValue> stored = fields.Get(kDecisionField);
  if (!stored) return std::nullopt;
  std::optional<std::string> name = stored->GetString("rule");
  std::optional<DecisionRule> rule = name ? DecisionRuleFromName(*name) : std::nullopt;
  std::optional<int> target = stored->GetInt("target");
  if (!rule || !target) return "a decision rule that names no value";
  const GameDecision decision{rule.value_or(DecisionRule::Victories), target.value_or(0)};
  if (decision.rule == DecisionRule::Target && decision.target <= 0) return "a target of no points";
  out = decision;
  return std::nullopt;
}

void SetAside(const std::filesystem::path& file, const std::string& reason) {
  std::optional<std::filesystem::path> aside = platform::KeepAside(file);
  platform::Log::Error("Saved game " + file.string() + " can't be read (" + reason + ")" +
                       (aside ? "; kept as " + aside->string() : std::string()));
}

}  // namespace

bool SaveGameState(const std::filesystem::path& file, const Gambling& gambling, int initialValue) {
  nlohmann::ordered_json fields = platform::RecordToJson(GameState(gambling, initialValue));
  fields[std::string(kDecisionField)] = DecisionJson(gambling.decision);
  return platform::WriteFileAtomically(file, platform::EncodeTagged(GameState::kRecordType, std::move(fields)));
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
  platform::Decoded<platform::JsonValue> fields = platform::DecodeTagged(*bytes, GameState::kRecordType);
  GameState state;
  std::optional<std::string> fault = fields.error.empty() ? std::nullopt : std::optional(fields.error);
  if (!fault && !platform::RecordFromJson(*fields.value, state)) fault = "fields of GameState are missing or of the wrong type";
  if (!fault) fault = ReadDecision(*fields.value, state.CurrentGambling().decision);
  if (!fault) fault = WhyNotPlayable(state.CurrentGambling());
  if (fault) {
    SetAside(file, *fault);
    return std::nullopt;
  }
  return state;
}

bool DeleteGameState(const std::filesystem::path& file) { return platform::RemoveFile(file); }

}  // namespace Vessora::Tallykeep::V2
