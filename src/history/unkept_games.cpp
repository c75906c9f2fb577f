/*
 * Keeps finished games in a JSON file while the history can't take them, and moves them into the
 * store later. Both HoldUnkept and StoreHeldGames start from HeldGames, which tells an unreadable
 * file (nullopt, so they stop and leave it alone) from a damaged one (put aside, an empty list).
 * The client id identifies a game throughout, in the file and in the store.
 */
#include "history/unkept_games.h"

#include <nlohmann/json.hpp>

#include "model/game_data.h"
#include "model/game_utils.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/json_value.h"
#include "platform/data/record_json.h"

namespace Vessora::Tallykeep::V2 {

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kFormat = "tallykeep-unkept";

std::filesystem::path File() { return platform::DataFolder::File(kUnkeptGamesFile); }

Json EntryOf(const FinishedGame& game) {
  return {{"client_id", game.clientId},
          {"record", game.record},
          {"initial_value", game.initialValue},
          {"ended_at", game.endedAt},
          {"upload_state", static_cast<int>(game.upload)},
          {"account", game.account},
          {"decision", GameDecisionJson(game.decision)}};
}

// The game of an entry as it was finished; nullopt when the entry is not a whole game.
std::optional<FinishedGame> GameOf(const Json& entry) {
  // at() throws on a missing field and get() on a wrong type; the catch below turns either into
  // "not a whole game".
  try {
    Gambling gambling;
    std::optional<platform::JsonValue> record = platform::JsonValue::Parse(entry.at("record").get<std::string>());
    std::optional<platform::JsonValue> decision = platform::JsonValue::Parse(entry.at("decision").dump());
    // WhyNotPlayable and ReadGameDecision report a problem by returning something, so a value from
    // either refuses the entry.
    if (!record || !decision || !platform::RecordFromJson(*record, gambling) || gambling.WhyNotPlayable() ||
        ReadGameDecision(*decision, gambling.decision))
      return std::nullopt;
    const int upload = entry.at("upload_state").get<int>();
    if (upload < 0 || upload > static_cast<int>(UploadState::Correcting)) return std::nullopt;
    // The entry does not say whether the lowest points win, so that is looked up again from the
    // game's data.
    std::optional<GameData> data = LoadGameData(GameUtils::DisplayName(gambling.Game()));
    FinishedGame game = FinishedGame::Of(gambling, entry.at("initial_value").get<int>(), data && data->VictoryByLowest(),
                                         entry.at("ended_at").get<int64_t>(), false);
    // The stored id, state and account replace what Of filled in. With a new client id the game
    // would no longer match its own copy in the history.
    game.clientId = entry.at("client_id").get<std::string>();
    game.upload = static_cast<UploadState>(upload);
    game.account = entry.at("account").get<std::string>();
    return game;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// The held games: none when there is no file or it is not ours (then kept aside); nullopt
// when it cannot be read now (left as it is).
std::optional<std::vector<FinishedGame>> HeldGames() {
  if (!platform::FileExists(File())) return std::vector<FinishedGame>();
  std::optional<std::string> text = platform::ReadFile(File());
  if (!text) return std::nullopt;
  Json held = Json::parse(*text, nullptr, false);
  // The order matters: each test makes the next one valid to ask.
  bool whole = held.is_object() && held.contains("format") && held["format"] == kFormat && held.contains("games") &&
               held["games"].is_array();
  std::vector<FinishedGame> games;
  for (const Json& entry : whole ? held["games"] : Json::array()) {
    std::optional<FinishedGame> game = GameOf(entry);
    if (!game) {
      // One bad entry condemns the file: the games read before it are not returned either.
      whole = false;
      break;
    }
    games.push_back(std::move(*game));
  }
  if (whole) return games;
  std::optional<std::filesystem::path> aside = platform::KeepAside(File());
  platform::Log::Error("The finished games waiting for the history can't be read" +
                       (aside ? "; kept as " + aside->string() : std::string()));
  return std::vector<FinishedGame>();
}

}  // namespace

bool HoldUnkept(const FinishedGame& game) {
  std::optional<std::vector<FinishedGame>> games = HeldGames();
  if (!games) return false;
  std::erase_if(*games, [&](const FinishedGame& held) { return held.clientId == game.clientId; });
  games->push_back(game);
  Json held = {{"format", kFormat}, {"games", Json::array()}};
  for (const FinishedGame& each : *games) held["games"].push_back(EntryOf(each));
  // With `replace`, invalid UTF-8 in a name is written as the replacement character; the default
  // handler would throw and the game would not be held.
  return platform::WriteFileAtomically(File(), held.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool StoreHeldGames(HistoryStore& store) {
  std::optional<std::vector<FinishedGame>> games = HeldGames();
  if (!games) return false;
  // If the app ended after AddAll but before the file was removed, the games are in both places;
  // this drops the ones already stored.
  std::erase_if(*games, [&](const FinishedGame& game) { return store.HasClientId(game.clientId); });
  if (!games->empty() && !store.AddAll(std::move(*games))) return false;
  // Reached only once the store has every game; a failed AddAll leaves the file for the next try.
  platform::RemoveFile(File());
  return true;
}

bool HasHeldGames() { return platform::FileExists(File()); }

}  // namespace Vessora::Tallykeep::V2
