#include "history/history_store.h"

#include <random>

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

using platform::SqlFailure;
using platform::SqliteDatabase;
using platform::SqlStatement;

namespace {

constexpr char kMemberSeparator = '\x1f';

const platform::SqlMigration kSchema[] = {
    {1,
     "CREATE TABLE games("
     " id INTEGER PRIMARY KEY,"
     " client_id TEXT NOT NULL UNIQUE,"
     " game TEXT NOT NULL,"
     " record TEXT NOT NULL,"
     " initial_value INTEGER NOT NULL,"
     " started_at INTEGER NOT NULL,"
     " ended_at INTEGER NOT NULL,"
     " played_seconds INTEGER NOT NULL,"
     " matches INTEGER NOT NULL,"
     " players TEXT NOT NULL,"
     " summary TEXT NOT NULL,"
     " upload_state INTEGER NOT NULL,"
     " attempts INTEGER NOT NULL DEFAULT 0,"
     " next_attempt_at INTEGER NOT NULL DEFAULT 0);"
     "CREATE INDEX games_by_end ON games(ended_at DESC, id DESC);"
     "CREATE INDEX games_by_game ON games(game, ended_at DESC, id DESC);"
     "CREATE INDEX games_by_upload ON games(upload_state, next_attempt_at);"
     "CREATE TABLE groups("
     " game_id INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
     " group_index INTEGER NOT NULL,"
     " members TEXT NOT NULL,"
     " points INTEGER NOT NULL,"
     " victories INTEGER NOT NULL,"
     " won INTEGER NOT NULL,"
     " PRIMARY KEY(game_id, group_index)) WITHOUT ROWID;"},
    // How the game was decided; games kept before were decided by victories.
    {2,
     "ALTER TABLE games ADD COLUMN decision TEXT NOT NULL DEFAULT 'victories';"
     "ALTER TABLE games ADD COLUMN target INTEGER NOT NULL DEFAULT 0;"},
    // The service's id of an uploaded game, for sending its corrections; unknown for games sent before.
    {3, "ALTER TABLE games ADD COLUMN service_id TEXT NOT NULL DEFAULT '';"},
};

constexpr const char* kStoredColumns =
    "id, client_id, game, record, initial_value, started_at, ended_at, upload_state, attempts, decision, target,"
    " service_id";

}  // namespace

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

std::string JoinMembers(const std::vector<std::string>& members) {
  std::string text;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) text += kMemberSeparator;
    text += members[i];
  }
  return text;
}

std::vector<std::string> SplitMembers(const std::string& text) {
  std::vector<std::string> members;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(kMemberSeparator, start);
    members.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return members;
    start = end + 1;
  }
}

StoredGame ReadStored(const SqlStatement& row) {
  return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), static_cast<int>(row.Int(4)), row.Int(5),
          row.Int(6), static_cast<UploadState>(row.Int(7)), static_cast<int>(row.Int(8)),
          {DecisionRuleFromName(row.Text(9)).value_or(DecisionRule::Victories), static_cast<int>(row.Int(10))}, row.Text(11)};
}

std::unique_ptr<HistoryStore>& SharedStore() {
  static std::unique_ptr<HistoryStore> store;
  return store;
}

}  // namespace

FinishedGame FinishedGame::Of(const Gambling& gambling, int initialValue, bool victoryByLowest, int64_t endedAt,
                              bool signedIn) {
  FinishedGame game;
  game.game = gambling.game.value_or("");
  game.record = gambling.ToString();
  game.initialValue = initialValue;
  game.result = GameResult::Of(gambling, victoryByLowest);
  game.decision = gambling.decision;
  game.endedAt = endedAt;
  game.startedAt = endedAt - game.result.playedSeconds;
  game.upload = signedIn ? UploadState::Waiting : UploadState::LocalOnly;
  return game;
}

namespace {

// The row of the game finished last, and whether a correction reopened it.
struct LastKept {
  const Gambling* record = nullptr;
  int64_t id = 0;
  bool reopened = false;
};

LastKept& LastKeptGame() {
  static LastKept last;
  return last;
}

}  // namespace

bool KeepFinishedGame(const Gambling& gambling, int initialValue, bool victoryByLowest, bool signedIn) {
  HistoryStore* store = HistoryStore::Shared();
  LastKept& last = LastKeptGame();
  if (!store) return false;
  const FinishedGame game = FinishedGame::Of(gambling, initialValue, victoryByLowest,
                                             platform::Clock::NowUtc().UnixSeconds(), signedIn);
  if (last.reopened && last.record == &gambling && store->Replace(last.id, game)) {
    last.reopened = false;
    store->QueueCorrection(last.id);
    return true;
  }
  std::optional<int64_t> id = store->Add(game);
  last = {&gambling, id.value_or(0), false};
  return id.has_value();
}

namespace {

CorrectionUpload CorrectionOf(const StoredGame& kept) {
  switch (kept.upload) {
    case UploadState::Waiting: return CorrectionUpload::InUpload;
    case UploadState::Sent:
    case UploadState::Correcting: return kept.serviceId.empty() ? CorrectionUpload::OldPointsKept : CorrectionUpload::Queued;
    case UploadState::LocalOnly:
    case UploadState::Refused: break;
  }
  return CorrectionUpload::None;
}

}  // namespace

CorrectionUpload KeptGameCorrected(const Gambling& gambling, int initialValue, bool victoryByLowest, bool stillOver) {
  HistoryStore* store = HistoryStore::Shared();
  LastKept& last = LastKeptGame();
  if (!store || last.record != &gambling || last.id == 0) return CorrectionUpload::None;
  std::optional<StoredGame> kept = store->Find(last.id);
  if (!kept) return CorrectionUpload::None;
  if (!stillOver) {
    last.reopened = true;
    return CorrectionOf(*kept);
  }
  FinishedGame game = FinishedGame::Of(gambling, initialValue, victoryByLowest, kept->endedAt, false);
  game.upload = kept->upload;
  if (store->Replace(last.id, game)) store->QueueCorrection(last.id);
  return CorrectionOf(*kept);
}

HistoryStore* HistoryStore::Shared() {
  auto& store = SharedStore();
  const std::filesystem::path file = platform::DataFolder::File(kFileName);
  if (store && store->db_->File() != file) store.reset();  // the data folder moved (tests)
  if (!store && !platform::DataFolder::Path().empty()) store = Open(file);
  return store.get();
}

void HistoryStore::CloseShared() { SharedStore().reset(); }

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::filesystem::path& file) {
  platform::SqliteOpen opened = SqliteDatabase::Open(file, kSchema);
  if (!opened.database) return nullptr;
  opened.database->Execute("PRAGMA foreign_keys=ON");
  std::unique_ptr<HistoryStore> store(new HistoryStore(std::move(opened.database)));
  if (opened.keptAside)
    store->notice_ = "O histórico de partidas estava danificado. Ele foi guardado à parte e um novo foi começado.";
  return store;
}

namespace {

bool InsertGroups(SqliteDatabase& db, int64_t id, const FinishedGame& game) {
  auto group = db.Prepare("INSERT INTO groups(game_id, group_index, members, points, victories, won) VALUES(?,?,?,?,?,?)");
  for (size_t i = 0; i < game.result.groups.size(); ++i) {
    const GroupResult& g = game.result.groups[i];
    group.Reset();
    group.Bind(1, id).Bind(2, static_cast<int64_t>(i)).Bind(3, JoinMembers(g.members)).Bind(4, g.points);
    group.Bind(5, g.victories).Bind(6, g.won ? 1 : 0);
    if (!group.Run()) return false;
  }
  return true;
}

// Writes one game and its groups inside the caller's transaction; 0 on failure.
int64_t InsertGame(SqliteDatabase& db, FinishedGame& game) {
  if (game.clientId.empty()) game.clientId = NewClientId();
  auto insert = db.Prepare(
      "INSERT INTO games(client_id, game, record, initial_value, started_at, ended_at, played_seconds, matches,"
      " players, summary, upload_state, decision, target) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
  insert.Bind(1, game.clientId).Bind(2, game.game).Bind(3, game.record).Bind(4, game.initialValue);
  insert.Bind(5, game.startedAt).Bind(6, game.endedAt).Bind(7, game.result.playedSeconds);
  insert.Bind(8, game.result.matches).Bind(9, game.result.Players()).Bind(10, game.result.Summary());
  insert.Bind(11, static_cast<int>(game.upload));
  insert.Bind(12, std::string(DecisionRuleName(game.decision.rule))).Bind(13, game.decision.target);
  if (!insert.Run()) return 0;
  const int64_t id = db.LastInsertId();
  return InsertGroups(db, id, game) ? id : 0;
}

}  // namespace

std::optional<int64_t> HistoryStore::Add(FinishedGame game) {
  int64_t id = 0;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) { return (id = InsertGame(db, game)) != 0; });
  if (failure == SqlFailure::None) return id;
  NoteFailure(failure);
  return std::nullopt;
}

bool HistoryStore::AddAll(std::vector<FinishedGame> games) {
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    for (FinishedGame& game : games)
      if (!InsertGame(db, game)) return false;
    return true;
  });
  NoteFailure(failure);
  return failure == SqlFailure::None;
}

bool HistoryStore::Replace(int64_t id, const FinishedGame& game) {
  bool found = false;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    auto update = db.Prepare(
        "UPDATE games SET record = ?2, initial_value = ?3, started_at = ?4, ended_at = ?5, played_seconds = ?6,"
        " matches = ?7, players = ?8, summary = ?9,"
        " upload_state = CASE WHEN upload_state = 0 AND ?10 = 1 THEN 1 ELSE upload_state END WHERE id = ?1");
    update.Bind(1, id).Bind(2, game.record).Bind(3, game.initialValue).Bind(4, game.startedAt).Bind(5, game.endedAt);
    update.Bind(6, game.result.playedSeconds).Bind(7, game.result.matches).Bind(8, game.result.Players());
    update.Bind(9, game.result.Summary()).Bind(10, static_cast<int>(game.upload));
    if (!update.Run()) return false;
    found = db.Changes() == 1;
    if (!found) return true;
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

std::vector<StoredGame> HistoryStore::All() {
  auto query = db_->Prepare(std::string("SELECT ") + kStoredColumns + " FROM games ORDER BY ended_at, id");
  std::vector<StoredGame> games;
  while (query.Next()) games.push_back(ReadStored(query));
  return games;
}

bool HistoryStore::Delete(int64_t id) {
  SqlFailure failure = db_->Transaction([id](SqliteDatabase& db) {
    return db.Prepare("DELETE FROM games WHERE id = ?").Bind(1, id).Run();
  });
  NoteFailure(failure);
  return failure == SqlFailure::None;
}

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

std::optional<StoredGame> HistoryStore::NextDue(int64_t now) {
  auto query = db_->Prepare(std::string("SELECT ") + kStoredColumns +
                            " FROM games WHERE upload_state IN (1, 4) AND next_attempt_at <= ? ORDER BY ended_at, id LIMIT 1");
  query.Bind(1, now);
  if (!query.Next()) return std::nullopt;
  return ReadStored(query);
}

int HistoryStore::CountIn(UploadState state) {
  auto query = db_->Prepare("SELECT count(*) FROM games WHERE upload_state = ?");
  query.Bind(1, static_cast<int>(state));
  return query.Next() ? static_cast<int>(query.Int(0)) : 0;
}

int HistoryStore::QueueLocalGames() {
  int queued = 0;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    bool ok = db.Execute("UPDATE games SET upload_state = 1, attempts = 0, next_attempt_at = 0 WHERE upload_state = 0");
    queued = db.Changes();
    return ok;
  });
  NoteFailure(failure);
  return failure == SqlFailure::None ? queued : 0;
}

bool HistoryStore::Update(const std::string& sql, int64_t id) {
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) { return db.Prepare(sql).Bind(1, id).Run(); });
  NoteFailure(failure);
  return failure == SqlFailure::None;
}

void HistoryStore::MarkSent(int64_t id, const std::string& serviceId, const std::string& sentRecord) {
  NoteFailure(db_->Transaction([&](SqliteDatabase& db) {
    return db
        .Prepare(
            "UPDATE games SET service_id = CASE WHEN ?2 = '' THEN service_id ELSE ?2 END,"
            " upload_state = CASE WHEN record = ?3 OR (?2 = '' AND service_id = '') THEN 2 ELSE 4 END,"
            " attempts = 0, next_attempt_at = 0 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, serviceId)
        .Bind(3, sentRecord)
        .Run();
  }));
}

bool HistoryStore::QueueCorrection(int64_t id) {
  bool queued = false;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    bool ok = db.Prepare("UPDATE games SET upload_state = 4, attempts = 0, next_attempt_at = 0"
                         " WHERE id = ? AND upload_state IN (2, 4) AND service_id != ''")
                  .Bind(1, id)
                  .Run();
    queued = db.Changes() == 1;
    return ok;
  });
  NoteFailure(failure);
  return failure == SqlFailure::None && queued;
}

void HistoryStore::MarkRefused(int64_t id) { Update("UPDATE games SET upload_state = 3 WHERE id = ?", id); }

void HistoryStore::Postpone(int64_t id, int attempts, int64_t nextAttemptAt) {
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    return db.Prepare("UPDATE games SET attempts = ?, next_attempt_at = ? WHERE id = ?")
        .Bind(1, attempts)
        .Bind(2, nextAttemptAt)
        .Bind(3, id)
        .Run();
  });
  NoteFailure(failure);
}

void HistoryStore::MakeWaitingDue() {
  NoteFailure(db_->Transaction(
      [](SqliteDatabase& db) { return db.Execute("UPDATE games SET next_attempt_at = 0 WHERE upload_state IN (1, 4)"); }));
}

void HistoryStore::UnqueueWaiting() {
  NoteFailure(db_->Transaction(
      [](SqliteDatabase& db) { return db.Execute("UPDATE games SET upload_state = 0 WHERE upload_state = 1"); }));
}

std::optional<std::string> HistoryStore::TakeNotice() { return std::exchange(notice_, std::nullopt); }

void HistoryStore::NoteFailure(SqlFailure failure) {
  if (failure == SqlFailure::DiskFull)
    notice_ = "Não há espaço livre no aparelho: o histórico de partidas não pôde ser atualizado. Libere espaço e tente de novo.";
  else if (failure != SqlFailure::None)
    notice_ = "Não foi possível guardar no histórico de partidas.";
}

}  // namespace Vessora::Tallykeep::V2
