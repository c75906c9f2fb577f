// Finished games in the database, each one visible only to the user who uploaded it. Every
// change to a user's games raises that user's `games_version`, in the same transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connection_pool.h"
#include "game_record.h"
#include "write_queue.h"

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

// A page of the list: at most `limit` games, those after the game `before` (newest first).
struct ListPage {
  std::size_t limit = 0;
  std::optional<std::int64_t> before;
};

class GameStore {
 public:
  GameStore(ConnectionPool& reads, WriteQueue& writes) : reads_(reads), writes_(writes) {}

  // Stores the game with its players, matches and scores in one transaction; gives its id.
  // With a key, a game already stored under the same key for the user is given instead.
  std::int64_t Save(std::int64_t user_id, const GameRecord& record, std::int64_t created,
                    const std::optional<std::string>& idempotency_key = std::nullopt);
  // Replaces the content of the user's game, keeping its id and time; false when the user has
  // no such game.
  bool Replace(std::int64_t user_id, std::int64_t game_id, const GameRecord& record);
  // The user's games, newest first.
  std::vector<GameSummary> List(std::int64_t user_id);
  // One page of them; none when `before` is not one of the user's games.
  std::optional<std::vector<GameSummary>> ListPageOf(std::int64_t user_id, const ListPage& page);
  // None when there is no such game or it belongs to someone else.
  std::optional<StoredGame> Find(std::int64_t user_id, std::int64_t game_id);

 private:
  ConnectionPool& reads_;
  WriteQueue& writes_;
};

}  // namespace tk::service
