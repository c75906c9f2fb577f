/*
 * Opens the history database and carries out the reads and writes of stored games. Each write runs
 * in a transaction and hands its outcome to NoteFailure, which keeps a message until TakeNotice
 * collects it. Reads run directly on the connection and turn rows into plain structs, so their
 * results stay valid after the store is closed. One shared store lives for the process and is
 * reopened when the data folder changes.
 */
#include "history/history_store.h"

#include <random>

#include "history/history_rows.h"
#include "platform/data/files.h"

namespace Vessora::Tallykeep::V2 {

using platform::SqlFailure;
using platform::SqliteDatabase;
using namespace history_rows;

// Draws one random value per digit and keeps its low four bits. Dashes go in before digits 8, 12,
// 16 and 20, so 32 digits and 4 dashes make 36 characters.
std::string NewClientId() {
  static std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += kHex[device() & 0xf];
  }
  return id;
}

namespace {

std::unique_ptr<HistoryStore>& SharedStore() {
  static std::unique_ptr<HistoryStore> store;
  return store;
}

}  // namespace

// The pointer stays owned here and dies with CloseShared or a change of folder, so callers should
// ask again rather than keep it. A failed open leaves the store null, and the next call tries once
// more.
HistoryStore* HistoryStore::Shared() {
  auto& store = SharedStore();
  const std::filesystem::path file = platform::DataFolder::File(kFileName);
  if (store && store->db_->File() != file) store.reset();  // the data folder moved (tests)
  if (!store && !platform::DataFolder::Path().empty()) store = Open(file);
  return store.get();
}

void HistoryStore::CloseShared() { SharedStore().reset(); }

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::filesystem::path& file) {
  platform::SqliteOpen opened = SqliteDatabase::Open(file, Schema());
  if (!opened.database) return nullptr;
  // SQLite leaves foreign keys off by default on each connection. Without this, ON DELETE CASCADE
  // would do nothing and Delete would leave the game's groups behind.
  opened.database->Execute("PRAGMA foreign_keys=ON");
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<HistoryStore> store(new HistoryStore(std::move(opened.database)));
  if (opened.keptAside)
    store->notice_ = "O histórico de partidas estava danificado. Ele foi guardado à parte e um novo foi começado.";
  return store;
}

// Takes the game by value because InsertGame may write a client id into it; the caller's copy does
// not see that id. An id of 0 makes the transaction fail.
std::optional<int64_t> HistoryStore::Add(FinishedGame game) {
  int64_t id = 0;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) { return (id = InsertGame(db, game)) != 0; });
  if (failure == SqlFailure::None) return id;
  NoteFailure(failure);
  return std::nullopt;
}

// One game that cannot be inserted ends the transaction with false, which undoes the games before
// it. An empty list succeeds.
bool HistoryStore::AddAll(std::vector<FinishedGame> games) {
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    for (FinishedGame& game : games)
      if (!InsertGame(db, game)) return false;
    return true;
  });
  NoteFailure(failure);
  return failure == SqlFailure::None;
}

// Only a LocalOnly row (0) given a game that asks for Waiting (1) changes state and account; in
// other cases both stay. SQLite reads the old upload_state in both CASE expressions, so their
// order does not matter. Columns not named here, such as client_id and service_id, keep their
// values, and game.clientId is ignored.
bool HistoryStore::Replace(int64_t id, const FinishedGame& game) {
  bool found = false;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    auto update = db.Prepare(
        "UPDATE games SET record = ?2, initial_value = ?3, started_at = ?4, ended_at = ?5, played_seconds = ?6,"
        " matches = ?7, players = ?8, summary = ?9,"
        " account = CASE WHEN upload_state = 0 AND ?10 = 1 THEN ?11 ELSE account END,"
        " upload_state = CASE WHEN upload_state = 0 AND ?10 = 1 THEN 1 ELSE upload_state END WHERE id = ?1");
    update.Bind(1, id).Bind(2, game.record).Bind(3, game.initialValue).Bind(4, game.startedAt).Bind(5, game.endedAt);
    update.Bind(6, game.result.playedSeconds).Bind(7, game.result.matches).Bind(8, game.result.Players());
    update.Bind(9, game.result.Summary()).Bind(10, static_cast<int>(game.upload)).Bind(11, game.account);
    if (!update.Run()) return false;
    found = db.Changes() == 1;
    // A missing row is not a write error: the transaction ends normally, no notice is left, and
    // the caller gets false through found.
    if (!found) return true;
    // The old groups must go first, or the new ones would clash with them on the primary key
    // (game_id, group_index).
    if (!db.Prepare("DELETE FROM groups WHERE game_id = ?").Bind(1, id).Run()) return false;
    return InsertGroups(db, id, game);
  });
  NoteFailure(failure);
  return failure == SqlFailure::None && found;
}

bool HistoryStore::HasClientId(const std::string& clientId) {
  auto query = db_->Prepare("SELECT 1 FROM games WHERE client_id = ?");
  query.Bind(1, clientId);
  return query.Next();
}

// The id breaks ties between equal end times, so the order is fixed and pages neither repeat nor
// skip a game while the table is unchanged. Offset 40 with limit 40 gives the 41st to 80th newest
// games. Parameter ?3 exists only in the filtered query, hence the conditional bind.
std::vector<GameRow> HistoryStore::Page(const std::optional<std::string>& game, int offset, int limit) {
  auto query = db_->Prepare(game ? "SELECT id, game, ended_at, players, summary, upload_state FROM games WHERE game = ?3"
                                   " ORDER BY ended_at DESC, id DESC LIMIT ?1 OFFSET ?2"
                                 : "SELECT id, game, ended_at, players, summary, upload_state FROM games"
                                   " ORDER BY ended_at DESC, id DESC LIMIT ?1 OFFSET ?2");
  query.Bind(1, limit).Bind(2, offset);
  if (game) query.Bind(3, *game);
  std::vector<GameRow> rows;
  while (query.Next())
    rows.push_back({query.Int(0), query.Text(1), query.Int(2), query.Text(3), query.Text(4),
                    static_cast<UploadState>(query.Int(5))});
  return rows;
}

int HistoryStore::Count(const std::optional<std::string>& game) {
  auto query = db_->Prepare(game ? "SELECT count(*) FROM games WHERE game = ?" : "SELECT count(*) FROM games");
  if (game) query.Bind(1, *game);
  return query.Next() ? static_cast<int>(query.Int(0)) : 0;
}

std::optional<StoredGame> HistoryStore::Find(int64_t id) {
  auto query = db_->Prepare(std::string("SELECT ") + kStoredColumns + " FROM games WHERE id = ?");
  query.Bind(1, id);
  if (!query.Next()) return std::nullopt;
  return ReadStored(query);
}

// Oldest first, the reverse of Page.
std::vector<StoredGame> HistoryStore::All() {
  auto query = db_->Prepare(std::string("SELECT ") + kStoredColumns + " FROM games ORDER BY ended_at, id");
  std::vector<StoredGame> games;
  while (query.Next()) games.push_back(ReadStored(query));
  return games;
}

// The groups go with the game through the cascade. An id that is already gone also counts as
// success.
bool HistoryStore::Delete(int64_t id) {
  SqlFailure failure = db_->Transaction([id](SqliteDatabase& db) {
    return db.Prepare("DELETE FROM games WHERE id = ?").Bind(1, id).Run();
  });
  NoteFailure(failure);
  return failure == SqlFailure::None;
}

// Yields one row per group, so a game with two groups appears twice with the same playedSeconds
// and matches; totals per game must count each gameId once. Rows of one game are adjacent, in
// group order.
std::vector<GroupRow> HistoryStore::Groups() {
  auto query = db_->Prepare(
      "SELECT g.id, g.game, g.ended_at, g.played_seconds, g.matches, s.members, s.points, s.won"
      " FROM games g JOIN groups s ON s.game_id = g.id ORDER BY g.ended_at, g.id, s.group_index");
  std::vector<GroupRow> rows;
  while (query.Next())
    rows.push_back({query.Int(0), query.Text(1), query.Int(2), query.Int(3), static_cast<int>(query.Int(4)),
                    SplitMembers(query.Text(5)), static_cast<int>(query.Int(6)), query.Int(7) != 0});
  return rows;
}

std::optional<std::string> HistoryStore::TakeNotice() { return std::exchange(notice_, std::nullopt); }

// Success leaves an earlier notice in place, so callers can pass the outcome of any write. A new
// failure replaces the notice that was waiting.
void HistoryStore::NoteFailure(SqlFailure failure) {
  if (failure == SqlFailure::DiskFull)
    notice_ = "Não há espaço livre no aparelho: o histórico de partidas não pôde ser atualizado. Libere espaço e tente de novo.";
  else if (failure != SqlFailure::None)
    notice_ = "Não foi possível guardar no histórico de partidas.";
}

}  // namespace Vessora::Tallykeep::V2
