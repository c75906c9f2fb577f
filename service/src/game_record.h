// A finished game as the app uploads it, checked before anything is stored: a known game,
// a known type and grouping, one name entry per group, and every match holding exactly one
// score per group. Sizes are bounded so that one upload cannot fill the database.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tk::service {

struct ScoreRecord {
  int player = 0;  // group index
  std::int32_t points = 0;
};

struct MatchRecord {
  std::optional<std::string> time;  // "hh:mm:ss" as the app's clock wrote it
  std::vector<ScoreRecord> scores;  // ordered by group index
};

struct GameRecord {
  std::string game;  // slug
  std::string type;  // "running" or "bestof"
  int num_matches = 0;
  std::string type_players;  // "single", "doubles" or "trios"
  int num_players = 0;
  std::vector<std::string> players;  // one entry per group, members joined by " e "
  std::vector<MatchRecord> matches;
};

// Carries a Portuguese text that says what is wrong with the upload.
class InvalidGameRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace game_limits {
constexpr int kMaxMatchCount = 99;      // num_matches
constexpr int kMaxPlayedMatches = 999;  // matches of a best-of game, which may run past N on ties
constexpr int kMaxPlayers = 90;
constexpr std::size_t kMaxGroupNamesBytes = 300;
constexpr std::size_t kMaxTimeBytes = 32;
}  // namespace game_limits

// Parses and checks the JSON text of an upload; throws InvalidGameRecord.
GameRecord ParseGameRecord(std::string_view json_text);

}  // namespace tk::service
