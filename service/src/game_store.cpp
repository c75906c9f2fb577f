#include "game_store.h"

namespace tk::service {

std::int64_t GameStore::Save(std::int64_t user_id, const GameRecord& record, std::int64_t created) {
  auto db = pool_.Acquire();
  Transaction transaction(*db);
  db->Prepare(
        "INSERT INTO gamblings (user_id, game, type, num_matches, type_players, num_players, created) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
      .Bind(user_id, record.game, record.type, record.num_matches, record.type_players, record.num_players, created)
      .Run();
  const std::int64_t game_id = db->LastInsertId();

  auto insert_player = db->Prepare("INSERT INTO gambling_players (gambling_id, position, names) VALUES (?1, ?2, ?3)");
  for (std::size_t position = 0; position < record.players.size(); ++position) {
    insert_player.Bind(game_id, position, record.players[position]).Run();
  }
  auto insert_match = db->Prepare("INSERT INTO matches (gambling_id, position, time) VALUES (?1, ?2, ?3)");
  auto insert_score = db->Prepare("INSERT INTO scores (match_id, player, points) VALUES (?1, ?2, ?3)");
  for (std::size_t position = 0; position < record.matches.size(); ++position) {
    const MatchRecord& match = record.matches[position];
    insert_match.Bind(game_id, position, match.time).Run();
    const std::int64_t match_id = db->LastInsertId();
    for (const ScoreRecord& score : match.scores) {
      insert_score.Bind(match_id, score.player, score.points).Run();
    }
  }
  transaction.Commit();
  return game_id;
}

std::vector<GameSummary> GameStore::List(std::int64_t user_id) {
  auto db = pool_.Acquire();
  auto select =
      db->Prepare("SELECT id, game, created FROM gamblings WHERE user_id = ?1 ORDER BY created DESC, id DESC");
  select.Bind(user_id);
  std::vector<GameSummary> games;
  while (select.Step()) games.push_back({select.Int(0), select.Text(1), select.Int(2)});
  return games;
}

std::optional<StoredGame> GameStore::Find(std::int64_t user_id, std::int64_t game_id) {
  auto db = pool_.Acquire();
  auto select_game = db->Prepare(
      "SELECT game, type, num_matches, type_players, num_players, created FROM gamblings "
      "WHERE id = ?1 AND user_id = ?2");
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

  auto select_players = db->Prepare("SELECT names FROM gambling_players WHERE gambling_id = ?1 ORDER BY position");
  select_players.Bind(game_id);
  while (select_players.Step()) record.players.push_back(select_players.Text(0));

  auto select_scores = db->Prepare(
      "SELECT m.id, m.time, s.player, s.points FROM matches m JOIN scores s ON s.match_id = m.id "
      "WHERE m.gambling_id = ?1 ORDER BY m.position, s.player");
  select_scores.Bind(game_id);
  std::int64_t current_match = -1;
  while (select_scores.Step()) {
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
