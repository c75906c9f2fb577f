/*
 * Writes games into their tables and reads them back. Save and Replace hand writes_ two callbacks:
 * the first changes the rows, the second raises the user's games_version, and a local flag carries
 * from one to the other whether anything changed. Both fill the players, matches and scores
 * through InsertContent, in chunks of rows. The reads take a connection from reads_ and select
 * games by user id, so another user's game looks the same as one that does not exist.
 */
#include "game_store.h"

#include <algorithm>

namespace tk::service {
namespace {

// Rows go in multi-row statements of at most this many rows, so that an upload costs a few
// statements (round trips, on PostgreSQL) and the distinct statement texts stay few.
constexpr std::size_t kRowsPerStatement = 64;

// "($2, $3), ($4, $5)": `rows` groups of `columns` placeholders from $2, each cast as the
// columns say (PostgreSQL cannot tell a bare parameter's type inside VALUES).
std::string ValuesList(std::size_t rows, const std::vector<const char*>& casts) {
  std::string text;
  int next = 2;
  for (std::size_t row = 0; row < rows; ++row) {
    text += row == 0 ? "(" : ", (";
    for (std::size_t column = 0; column < casts.size(); ++column) {
      if (column > 0) text += ", ";
      text += std::string("CAST($") + std::to_string(next++) + " AS " + casts[column] + ")";
    }
    text += ')';
  }
  return text;
}

// Runs `sql_for(rows)` for each chunk of `count` rows, binding $1 = game id and the rows'
// values through `bind_row(statement, row, index)`.
template <typename SqlFor, typename BindRow>
void InsertRows(Database& db, std::int64_t game_id, std::size_t count, SqlFor sql_for, BindRow bind_row) {
  // 150 rows go as 64, 64 and 22; zero rows run no statement.
  for (std::size_t first = 0; first < count; first += kRowsPerStatement) {
    const std::size_t rows = std::min(kRowsPerStatement, count - first);
    auto statement = db.Prepare(sql_for(rows));
    statement.Bind(game_id);
    // Starts again for each statement, since $1 is the game id; `bind_row` moves it on by one per
    // column, in the order of the casts.
    int index = 2;
    for (std::size_t row = first; row < first + rows; ++row) bind_row(statement, row, index);
    statement.Run();
  }
}

// Expects a game without content rows yet. Matches go in before scores, because a score finds its
// match's id through the game id and position.
void InsertContent(Database& db, std::int64_t game_id, const GameRecord& record) {
  InsertRows(
      db, game_id, record.players.size(),
      [](std::size_t rows) {
        return "WITH v(position, names) AS (VALUES " + ValuesList(rows, {"BIGINT", "TEXT"}) +
               ") INSERT INTO gambling_players (gambling_id, position, names) "
               "SELECT CAST($1 AS BIGINT), v.position, v.names FROM v";
      },
      [&](Statement& statement, std::size_t row, int& index) {
        // `row` counts through the whole list, not the chunk, so positions run on from one
        // statement to the next.
        statement.BindAt(index++, static_cast<std::int64_t>(row));
        statement.BindAt(index++, record.players[row]);
      });
  InsertRows(
      db, game_id, record.matches.size(),
      [](std::size_t rows) {
        return "WITH v(position, time) AS (VALUES " + ValuesList(rows, {"BIGINT", "TEXT"}) +
               ") INSERT INTO matches (gambling_id, position, time) SELECT CAST($1 AS BIGINT), v.position, v.time FROM v";
      },
      [&](Statement& statement, std::size_t row, int& index) {
        statement.BindAt(index++, static_cast<std::int64_t>(row));
        statement.BindAt(index++, record.matches[row].time);
      });
  struct ScoreRow {
    std::int64_t match;
    const ScoreRecord* score;
  };
  // Scores of all matches in one list, so that chunks can span matches. The pointers borrow from
  // `record`, which outlives them.
  std::vector<ScoreRow> scores;
  for (std::size_t match = 0; match < record.matches.size(); ++match) {
    for (const ScoreRecord& score : record.matches[match].scores) scores.push_back({static_cast<std::int64_t>(match), &score});
  }
  InsertRows(
      db, game_id, scores.size(),
      [](std::size_t rows) {
        // The join turns a match's position into its generated id. A full chunk binds 1 + 64 * 3 =
        // 193 values.
        return "WITH v(position, player, points) AS (VALUES " + ValuesList(rows, {"BIGINT", "BIGINT", "BIGINT"}) +
               ") INSERT INTO scores (match_id, player, points) SELECT m.id, v.player, v.points FROM v "
               "JOIN matches m ON m.gambling_id = CAST($1 AS BIGINT) AND m.position = v.position";
      },
      [&](Statement& statement, std::size_t row, int& index) {
        statement.BindAt(index++, scores[row].match);
        statement.BindAt(index++, static_cast<std::int64_t>(scores[row].score->player));
        statement.BindAt(index++, static_cast<std::int64_t>(scores[row].score->points));
      });
}

// The history list is kept per user and version, so a change that left the version alone could be
// answered with the old list.
void RaiseGamesVersion(Database& db, std::int64_t user_id) {
  db.Prepare("UPDATE users SET games_version = games_version + 1 WHERE id = $1").Bind(user_id).Run();
}

// Keys belong to a user: the same key from two users names two separate games.
std::optional<std::int64_t> GameOfKey(Database& db, std::int64_t user_id, const std::string& key) {
  auto select = db.Prepare("SELECT gambling_id FROM upload_keys WHERE user_id = $1 AND idempotency_key = $2");
  select.Bind(user_id, key);
  if (!select.Step()) return std::nullopt;
  return select.Int(0);
}

std::vector<GameSummary> Summaries(Statement& select) {
  std::vector<GameSummary> games;
  while (select.Step()) games.push_back({select.Int(0), select.Text(1), select.Int(2)});
  return games;
}

}  // namespace

// A key the user has already sent returns the id of the game stored then; the new record is
// neither stored nor compared, and the version stays.
std::int64_t GameStore::Save(std::int64_t user_id, const GameRecord& record, std::int64_t created,
                             const std::optional<std::string>& idempotency_key) {
  bool stored = false;
  return writes_.Run(
      [&](Database& db) {
        // Cleared inside the callback, so a repeated run cannot carry over true from an earlier
        // one.
        stored = false;
        if (idempotency_key) {
          if (const auto earlier = GameOfKey(db, user_id, *idempotency_key)) return *earlier;
        }
        auto insert = db.Prepare(
            "INSERT INTO gamblings (user_id, game, type, num_matches, type_players, num_players, created) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id");
        insert.Bind(user_id, record.game, record.type, record.num_matches, record.type_players, record.num_players,
                    created);
        insert.Step();
        const std::int64_t game_id = insert.Int(0);
        insert.Run();
        InsertContent(db, game_id, record);
        if (idempotency_key) {
          db.Prepare("INSERT INTO upload_keys (user_id, idempotency_key, gambling_id) VALUES ($1, $2, $3)")
              .Bind(user_id, *idempotency_key, game_id)
              .Run();
        }
        stored = true;
        return game_id;
      },
      user_id, [&](Database& db) {
        if (stored) RaiseGamesVersion(db, user_id);
      });
}

// Keeps the game's id and creation time and swaps everything else. False, with nothing deleted,
// when the user has no game of that id.
bool GameStore::Replace(std::int64_t user_id, std::int64_t game_id, const GameRecord& record) {
  bool replaced = false;
  writes_.Run(
      [&](Database& db) {
        replaced = false;
        auto update = db.Prepare(
            "UPDATE gamblings SET game = $1, type = $2, num_matches = $3, type_players = $4, num_players = $5 "
            "WHERE id = $6 AND user_id = $7 RETURNING id");
        update.Bind(record.game, record.type, record.num_matches, record.type_players, record.num_players, game_id,
                    user_id);
        // This stop guards the deletes below, which filter by game id alone and would otherwise
        // empty another user's game.
        if (!update.Step()) return;
        update.Run();
        // Scores go with their matches.
        db.Prepare("DELETE FROM matches WHERE gambling_id = $1").Bind(game_id).Run();
        db.Prepare("DELETE FROM gambling_players WHERE gambling_id = $1").Bind(game_id).Run();
        // The old rows must be gone by now: two matches at one position would each receive the new
        // scores.
        InsertContent(db, game_id, record);
        replaced = true;
      },
      user_id, [&](Database& db) {
        if (replaced) RaiseGamesVersion(db, user_id);
      });
  return replaced;
}

std::vector<GameSummary> GameStore::List(std::int64_t user_id) {
  auto db = reads_.Acquire();
  auto select =
      db->Prepare("SELECT id, game, created FROM gamblings WHERE user_id = $1 ORDER BY created DESC, id DESC");
  select.Bind(user_id);
  return Summaries(select);
}

// None when `before` is not a game of this user; an empty list when no older game is left.
std::optional<std::vector<GameSummary>> GameStore::ListPageOf(std::int64_t user_id, const ListPage& page) {
  auto db = reads_.Acquire();
  if (!page.before) {
    auto select = db->Prepare(
        "SELECT id, game, created FROM gamblings WHERE user_id = $1 ORDER BY created DESC, id DESC LIMIT $2");
    select.Bind(user_id, page.limit);
    return Summaries(select);
  }
  auto anchor = db->Prepare("SELECT created FROM gamblings WHERE id = $1 AND user_id = $2");
  anchor.Bind(*page.before, user_id);
  if (!anchor.Step()) return std::nullopt;
  const std::int64_t created = anchor.Int(0);
  // Follows the order of both columns. With (created, id) of (200, 7), (200, 5), (100, 9) and
  // before = 7, the page is 5 then 9; comparing ids alone would lose 9.
  auto select = db->Prepare(
      "SELECT id, game, created FROM gamblings WHERE user_id = $1 AND (created < $2 OR (created = $2 AND id < $3)) "
      "ORDER BY created DESC, id DESC LIMIT $4");
  select.Bind(user_id, created, *page.before, page.limit);
  return Summaries(select);
}

std::optional<StoredGame> GameStore::Find(std::int64_t user_id, std::int64_t game_id) {
  auto db = reads_.Acquire();
  auto select_game = db->Prepare(
      "SELECT game, type, num_matches, type_players, num_players, created FROM gamblings "
      "WHERE id = $1 AND user_id = $2");
  select_game.Bind(game_id, user_id);
  if (!select_game.Step()) return std::nullopt;
  StoredGame stored;
  GameRecord& record = stored.record;
  record.game = select_game.Text(0);
  record.type = select_game.Text(1);
  record.num_matches = static_cast<int>(select_game.Int(2));
  record.type_players = select_game.Text(3);
  record.num_players = static_cast<int>(select_game.Int(4));
  stored.created = select_game.Int(5);

  // Ordered by position, so that an entry's index is the group index in the scores.
  auto select_players = db->Prepare("SELECT names FROM gambling_players WHERE gambling_id = $1 ORDER BY position");
  select_players.Bind(game_id);
  while (select_players.Step()) record.players.push_back(select_players.Text(0));

  // An inner join, so a match without scores would not come back; ParseGameRecord demands at least
  // one score per match.
  auto select_scores = db->Prepare(
      "SELECT m.id, m.time, s.player, s.points FROM matches m JOIN scores s ON s.match_id = m.id "
      "WHERE m.gambling_id = $1 ORDER BY m.position, s.player");
  select_scores.Bind(game_id);
  std::int64_t current_match = -1;
  while (select_scores.Step()) {
    // The ordering keeps a match's rows together, so a new id opens a new match: two matches of
    // two groups give four rows, and the first and third open one.
    if (select_scores.Int(0) != current_match) {
      current_match = select_scores.Int(0);
      record.matches.push_back({select_scores.OptionalText(1), {}});
    }
    record.matches.back().scores.push_back(
        {static_cast<int>(select_scores.Int(2)), static_cast<std::int32_t>(select_scores.Int(3))});
  }
  return stored;
}

}  // namespace tk::service
