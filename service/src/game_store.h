// Finished games in the database, each one visible only to the user who uploaded it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connection_pool.h"
#include "game_record.h"

namespace tk::service {

struct GameSummary {
  std::int64_t id = 0;
  std::string game;  // slug
  std::int64_t created = 0;
};

struct StoredGame {
  GameRecord record;
  std::int64_t created = 0;
};

class GameStore {
 public:
  explicit GameStore(ConnectionPool& pool) : pool_(pool) {}

  // Stores the game with its players, matches and scores in one transaction; gives its id.
  std::int64_t Save(std::int64_t user_id, const GameRecord& record, std::int64_t created);
  // The user's games, newest first.
  std::vector<GameSummary> List(std::int64_t user_id);
  // None when there is no such game or it belongs to someone else.
  std::optional<StoredGame> Find(std::int64_t user_id, std::int64_t game_id);

 private:
  ConnectionPool& pool_;
};

}  // namespace tk::service
