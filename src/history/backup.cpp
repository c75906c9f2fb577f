/*
 * Moves finished games out of and back into the phone's history. Export writes either a CSV table
 * for reading or a JSON backup; only the backup can be imported. Import checks the envelope first,
 * then turns each entry into a FinishedGame, and hands the store the whole list in one call once
 * every entry has passed. A single bad entry therefore rejects the file before anything is stored.
 * Both directions share ParseRecord, which decides whether a record is usable.
 */
#include "history/backup.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "model/game_data.h"
#include "model/game_utils.h"
#include "platform/data/record_json.h"
#include "platform/time/date_time.h"

namespace Vessora::Tallykeep::V2 {

using platform::DateTime;
using platform::DateTimeKind;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kNotOurs = "Este arquivo não é um backup do Tallykeep. Nada foi importado.";
constexpr const char* kDamaged = "O backup está incompleto ou danificado. Nada foi importado.";
constexpr const char* kNewer =
    "Este backup foi feito por uma versão mais nova do Tallykeep. Atualize o app para importá-lo. Nada foi importado.";
constexpr const char* kNotStored = "Não foi possível guardar as partidas do backup. Nada foi importado.";

std::string LocalText(int64_t utcSeconds) {
  // The value is marked as UTC so that ToLocal shifts it to the phone's time zone.
  DateTime utc(DateTime::kUnixEpochTicks + utcSeconds * DateTime::kTicksPerSecond, DateTimeKind::Utc);
  return utc.ToLocal().Format("yyyy-MM-dd HH:mm:ss");
}

// Quoted when needed; text a spreadsheet would take for a formula is kept as text.
std::string CsvText(std::string value) {
  if (!value.empty() && std::string_view("=+-@").find(value.front()) != std::string_view::npos) value = "'" + value;
  // Plain text goes out as it is. Text with a comma, quote or line break is wrapped and its quotes
  // doubled: a"b,c becomes "a""b,c".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::optional<Gambling> ParseRecord(std::string_view text) {
  auto json = platform::JsonValue::Parse(text);
  Gambling gambling;
  if (!json || !platform::RecordFromJson(*json, gambling)) return std::nullopt;
  try {
    // Called only to see whether they throw: a record can have the right form and still name a
    // game or type that is not known. Callers can then use these getters without a try of their
    // own.
    gambling.Game();
    gambling.Type();
    gambling.TypePlayers();
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return gambling;
}

// One to 64 letters, digits or hyphens. ExportCsv writes the id without quoting, which works for
// imported games because a comma or quote cannot get past this check.
bool IsClientId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

// How the game was decided, in the words of the game-mode screen.
std::string ModeText(const Gambling& gambling, const GameDecision& decision) {
  switch (decision.rule) {
    case DecisionRule::Sum: return "Soma dos pontos";
    case DecisionRule::Target: return "Até " + std::to_string(decision.target) + " pontos";
    case DecisionRule::Victories: break;
  }
  // Reached for games decided by victories: a best-of game with 3 matches reads "Melhor de 3".
  return gambling.Type() == Type::BestOf ? "Melhor de " + std::to_string(gambling.NumberOfMatches()) : "Pontos corridos";
}

// A game's rule and target; backups of version 1 have none (decided by victories).
std::optional<GameDecision> ReadDecision(const Json& entry) {
  auto stored = entry.find("decision");
  if (stored == entry.end()) return GameDecision{};
  // The value goes through text because ReadGameDecision takes the platform's JSON type. A
  // "decision" that is present but not an object, null included, rejects the game instead of
  // counting as absent.
  std::optional<platform::JsonValue> value = stored->is_object() ? platform::JsonValue::Parse(stored->dump()) : std::nullopt;
  GameDecision decision;
  // A true result from ReadGameDecision means failure here.
  if (!value || ReadGameDecision(*value, decision)) return std::nullopt;
  return decision;
}

UploadState ImportedState(int64_t state) {
  // A queued correction cannot follow the game: its service id stays on the first phone.
  if (state == static_cast<int>(UploadState::Sent) || state == static_cast<int>(UploadState::Correcting))
    return UploadState::Sent;
  if (state == static_cast<int>(UploadState::Refused)) return UploadState::Refused;
  // The remaining states, and numbers that match no state, become local only.
  return UploadState::LocalOnly;
}

// One game of the backup, nullopt when it is not a whole, valid game.
std::optional<FinishedGame> ReadGame(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const Json* fields[6];
  // The order matters, as the checks and reads below go by index: 0 is a string, 1 an object, and
  // 2 to 5 are integers.
  const char* names[] = {"client_id", "record", "initial_value", "started_at", "ended_at", "upload_state"};
  for (int i = 0; i < 6; ++i) {
    auto found = entry.find(names[i]);
    if (found == entry.end()) return std::nullopt;
    fields[i] = &*found;
  }
  if (!fields[0]->is_string() || !fields[1]->is_object()) return std::nullopt;
  for (int i = 2; i < 6; ++i)
    if (!fields[i]->is_number_integer()) return std::nullopt;
  FinishedGame game;
  game.clientId = fields[0]->get<std::string>();
  game.record = fields[1]->dump(-1, ' ', false, Json::error_handler_t::replace);
  std::optional<Gambling> gambling = IsClientId(game.clientId) ? ParseRecord(game.record) : std::nullopt;
  std::optional<GameDecision> decision = ReadDecision(entry);
  if (!gambling || !decision) return std::nullopt;
  // Stores the record as the model writes it, not as the file had it, so members the model does
  // not carry over are dropped.
  game.record = gambling->ToString();
  gambling->decision = game.decision = *decision;
  // Taken from the record; the entry's own "game" member is not consulted, so the two cannot
  // disagree after an import.
  game.game = *gambling->game;
  game.initialValue = fields[2]->get<int>();
  game.startedAt = fields[3]->get<int64_t>();
  game.endedAt = fields[4]->get<int64_t>();
  game.upload = ImportedState(fields[5]->get<int64_t>());
  std::optional<GameData> data = LoadGameData(GameUtils::DisplayName(gambling->Game()));
  // The result is worked out again instead of read from the file. If the game's data cannot be
  // loaded, the highest score counts as the winner.
  game.result = GameResult::Of(*gambling, data && data->VictoryByLowest());
  return game;
}

}  // namespace

std::string ExportCsv(const std::vector<StoredGame>& games) {
  // The leading bytes are the UTF-8 byte order mark, by which spreadsheets recognize the encoding
  // and show accents correctly.
  std::string csv = "\xEF\xBB\xBF" "id,jogo,inicio,fim,partida,tempo,grupo,jogadores,pontos,modo\r\n";
  for (const StoredGame& game : games) {
    std::optional<Gambling> gambling = ParseRecord(game.record);
    // An unreadable record is left out, and the other games are still exported.
    if (!gambling) continue;
    const std::string head = game.clientId + "," + CsvText(GameUtils::DisplayName(gambling->Game())) + "," +
                             LocalText(game.startedAt) + "," + LocalText(game.endedAt) + ",";
    const std::string mode = "," + CsvText(ModeText(*gambling, game.decision));
    int number = 0;
    for (const auto& match : gambling->Matches()) {
      ++number;
      // One row per score: 2 matches with 4 scores each give 8 rows, with the game's columns
      // repeated in each. Match and group numbers start at 1.
      for (const auto& score : match->Scores()) {
        // A score whose player index lies outside the list keeps its row, with an empty name.
        const bool known = score->player >= 0 && score->player < static_cast<int>(gambling->players.size());
        csv += head + std::to_string(number) + "," + CsvText(match->Time().value_or("")) + "," +
               std::to_string(score->player + 1) + "," + CsvText(known ? gambling->players[score->player] : "") + "," +
               std::to_string(score->points) + mode + "\r\n";
      }
    }
  }
  return csv;
}

std::string ExportBackup(const std::vector<StoredGame>& games, int64_t exportedAt) {
  Json backup = {{"format", kBackupFormat}, {"version", kBackupVersion}, {"exported_at", exportedAt}};
  Json& list = backup["games"] = Json::array();
  for (const StoredGame& game : games) {
    // Parsed so that the record is nested as an object, which ReadGame requires, and not as a
    // string. A record that is not JSON is skipped.
    Json record = Json::parse(game.record, nullptr, false);
    if (record.is_discarded()) continue;
    list.push_back({{"client_id", game.clientId},
                    {"game", game.game},
                    {"record", std::move(record)},
                    {"initial_value", game.initialValue},
                    {"started_at", game.startedAt},
                    {"ended_at", game.endedAt},
                    {"upload_state", static_cast<int>(game.upload)},
                    {"decision", GameDecisionJson(game.decision)}});
  }
  // Invalid UTF-8 in a name is replaced; the default handler would throw and lose the whole
  // export.
  return backup.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ImportOutcome ImportBackup(HistoryStore& store, std::string_view text) {
  ImportOutcome outcome;
  Json backup = Json::parse(text.begin(), text.end(), nullptr, false);
  if (backup.is_discarded()) {
    // A backup cut short no longer parses but still contains the format name, so the user hears
    // that it is damaged, not that it is some other file.
    outcome.message = text.find(kBackupFormat) != std::string_view::npos ? kDamaged : kNotOurs;
    return outcome;
  }
  auto format = backup.is_object() ? backup.find("format") : backup.end();
  // The object test comes first, so `format` is compared and dereferenced only when it came from a
  // lookup in an object.
  if (!backup.is_object() || format == backup.end() || *format != kBackupFormat) {
    outcome.message = kNotOurs;
    return outcome;
  }
  auto version = backup.find("version");
  auto games = backup.find("games");
  if (version == backup.end() || !version->is_number_integer() || games == backup.end() || !games->is_array()) {
    outcome.message = kDamaged;
    return outcome;
  }
  // Tested before the entries are read: a newer version may store games differently, and the user
  // should be told to update, not that the file is damaged.
  if (version->get<int64_t>() > kBackupVersion) {
    outcome.message = kNewer;
    return outcome;
  }
  std::vector<FinishedGame> added;
  std::set<std::string> seen;
  for (const Json& entry : *games) {
    std::optional<FinishedGame> game = ReadGame(entry);
    if (!game) {
      outcome.message = kDamaged;
      return outcome;
    }
    // Covers games already on the phone and repeats within the file: of two entries with the same
    // id the first is added and the second counted as skipped. Both must still be valid, since
    // ReadGame runs before this.
    if (store.HasClientId(game->clientId) || !seen.insert(game->clientId).second) {
      ++outcome.skipped;
      continue;
    }
    added.push_back(std::move(*game));
  }
  if (!store.AddAll(added)) {
    // The store's own notice, when it has one, takes precedence over the general text.
    outcome.message = store.TakeNotice().value_or(kNotStored);
    return outcome;
  }
  outcome.ok = true;
  outcome.added = static_cast<int>(added.size());
  outcome.message = std::to_string(outcome.added) + (outcome.added == 1 ? " partida importada" : " partidas importadas");
  // Two new games and three known ones read "2 partidas importadas, 3 já estavam no aparelho."
  if (outcome.skipped) outcome.message += ", " + std::to_string(outcome.skipped) + " já estavam no aparelho";
  outcome.message += ".";
  return outcome;
}

}  // namespace Vessora::Tallykeep::V2
