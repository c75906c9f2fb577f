/*
 * Turns an upload's text into a GameRecord, or throws InvalidGameRecord at the first check that
 * fails. ParseGameRecord parses the text under a depth bound, then reads the fields in an order
 * that matters: type_players and num_players give the group count, which fixes the length of the
 * players list and of every match's scores. Some of the field readers hand back references into
 * the parsed document, so these hold only while that document lives. No state is kept between
 * calls.
 */
#include "game_record.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "game_catalogue.h"
#include "text_checks.h"

namespace tk::service {
namespace {

using nlohmann::json;

// The record nests four levels deep; anything much deeper is not a game record.
constexpr int kMaxDepth = 8;

[[noreturn]] void Reject(std::string_view why) { throw InvalidGameRecord("Jogo inválido: " + std::string(why)); }

// An explicit null counts as missing, so callers need no null check of their own.
const json& Field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) {
    Reject(std::string("falta o campo \"") + key + "\".");
  }
  return *found;
}

// Both bounds are inclusive, and `largest` must not be negative because it is compared as
// unsigned. 5.0 is refused as not an integer, since the parser keeps it as a float.
std::int64_t IntegerField(const json& object, const char* key, std::int64_t smallest, std::int64_t largest) {
  const json& value = Field(object, key);
  std::optional<std::int64_t> number;
  if (value.is_number_unsigned()) {
    const auto unsigned_value = value.get<std::uint64_t>();
    // Compared before the cast: 18446744073709551615 would otherwise turn into -1 and pass as
    // valid points.
    if (unsigned_value <= static_cast<std::uint64_t>(largest)) number = static_cast<std::int64_t>(unsigned_value);
  } else if (value.is_number_integer()) {
    number = value.get<std::int64_t>();
  } else {
    Reject(std::string("o campo \"") + key + "\" deve ser um número inteiro.");
  }
  if (!number || *number < smallest || *number > largest) {
    Reject(std::string("o campo \"") + key + "\" está fora dos limites.");
  }
  return *number;
}

const std::string& TextField(const json& object, const char* key) {
  const json& value = Field(object, key);
  if (!value.is_string()) Reject(std::string("o campo \"") + key + "\" deve ser um texto.");
  return value.get_ref<const std::string&>();
}

const json& ArrayField(const json& object, const char* key) {
  const json& value = Field(object, key);
  if (!value.is_array()) Reject(std::string("o campo \"") + key + "\" deve ser uma lista.");
  return value;
}

// The app writes the lower-case name and reads any letter case; keep the lower-case one.
std::string OneOf(const json& object, const char* key, std::initializer_list<std::string_view> names) {
  std::string value = AsciiLower(TextField(object, key));
  if (std::find(names.begin(), names.end(), value) == names.end()) {
    Reject(std::string("valor desconhecido no campo \"") + key + "\".");
  }
  return value;
}

int GroupSize(std::string_view type_players) {
  if (type_players == "doubles") return 2;
  if (type_players == "trios") return 3;
  return 1;
}

// A name's place in the list is the group index that scores refer to. The length limit counts
// UTF-8 bytes, so "ã" takes two, and empty names pass.
std::vector<std::string> ParsePlayers(const json& record, int group_count) {
  const json& players = ArrayField(record, "players");
  if (players.size() != static_cast<std::size_t>(group_count)) {
    Reject("a lista \"players\" deve ter um nome por grupo.");
  }
  std::vector<std::string> names;
  for (const json& entry : players) {
    if (!entry.is_string()) Reject("cada nome em \"players\" deve ser um texto.");
    const auto& text = entry.get_ref<const std::string&>();
    if (text.size() > game_limits::kMaxGroupNamesBytes) Reject("nome de jogador longo demais.");
    names.push_back(text);
  }
  return names;
}

MatchRecord ParseMatch(const json& match, int group_count) {
  if (!match.is_object()) Reject("cada rodada deve ser um objeto.");
  MatchRecord parsed;
  // Absent and null both leave the time empty; a given text is checked for length, not for the
  // clock format.
  const auto time = match.find("time");
  if (time != match.end() && !time->is_null()) {
    if (!time->is_string() || time->get_ref<const std::string&>().size() > game_limits::kMaxTimeBytes) {
      Reject("o campo \"time\" deve ser um texto curto.");
    }
    parsed.time = time->get<std::string>();
  }
  const json& scores = ArrayField(match, "scores");
  if (scores.size() != static_cast<std::size_t>(group_count)) Reject("cada rodada deve ter um placar por grupo.");
  // With as many scores as groups and no group twice, each group has exactly one: for two groups,
  // players 1 and 0 pass, 0 and 0 do not.
  std::vector<bool> seen(static_cast<std::size_t>(group_count), false);
  for (const json& score : scores) {
    if (!score.is_object()) Reject("cada placar deve ser um objeto.");
    const auto player = static_cast<int>(IntegerField(score, "player", 0, group_count - 1));
    if (seen[static_cast<std::size_t>(player)]) Reject("um grupo aparece duas vezes na mesma rodada.");
    seen[static_cast<std::size_t>(player)] = true;
    const auto points = static_cast<std::int32_t>(IntegerField(
        score, "points", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    parsed.scores.push_back({player, points});
  }
  std::sort(parsed.scores.begin(), parsed.scores.end(),
            [](const ScoreRecord& a, const ScoreRecord& b) { return a.player < b.player; });
  return parsed;
}

// The depth check runs while parsing, so a deeply nested text stops early. Its InvalidGameRecord
// is not a json::exception and passes the catch with its own message.
json ParseBoundedJson(std::string_view text) {
  const json::parser_callback_t limit_depth = [](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth) Reject("JSON aninhado demais.");
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), limit_depth);
  } catch (const json::exception&) {
    Reject("o corpo não é um JSON válido.");
  }
}

}  // namespace

GameRecord ParseGameRecord(std::string_view json_text) {
  const json record = ParseBoundedJson(json_text);
  if (!record.is_object()) Reject("era esperado um objeto JSON.");

  GameRecord game;
  game.game = TextField(record, "game");
  if (!DisplayNameOfSlug(game.game)) Reject("jogo desconhecido.");
  game.type = OneOf(record, "type", {"running", "bestof"});
  game.num_matches = static_cast<int>(IntegerField(record, "num_matches", 1, game_limits::kMaxMatchCount));
  game.type_players = OneOf(record, "type_players", {"single", "doubles", "trios"});
  game.num_players = static_cast<int>(IntegerField(record, "num_players", 1, game_limits::kMaxPlayers));
  // Whole division: 4 players in doubles make 2 groups, 5 also make 2, and 2 in trios make 0,
  // which is refused.
  const int group_count = game.num_players / GroupSize(game.type_players);
  if (group_count < 1) Reject("jogadores de menos para o agrupamento.");
  game.players = ParsePlayers(record, group_count);

  const json& matches = ArrayField(record, "matches");
  const bool running = game.type == "running";
  // A running game needs exactly num_matches matches; a best-of one needs 1 to 999, with no
  // comparison against num_matches.
  if (running ? matches.size() != static_cast<std::size_t>(game.num_matches)
              : matches.empty() || matches.size() > static_cast<std::size_t>(game_limits::kMaxPlayedMatches)) {
    Reject("o número de rodadas não corresponde ao tipo de jogo.");
  }
  for (const json& match : matches) game.matches.push_back(ParseMatch(match, group_count));
  return game;
}

}  // namespace tk::service
