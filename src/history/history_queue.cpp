// The upload queue's side of the history: which games wait for the web service, when they are
// due, and what became of each attempt.
#include "history/history_rows.h"
#include "history/history_store.h"

namespace Vessora::Tallykeep::V2 {

using platform::SqlFailure;
using platform::SqliteDatabase;
using namespace history_rows;

// States 1 and 4 are Waiting and Correcting, so first uploads and corrections share one queue. The
// game that ended earliest comes first, with the id settling equal end times, and a postponed game
// stays out until now reaches its next_attempt_at.
std::optional<StoredGame> HistoryStore::NextDue(int64_t now, const std::string& account) {
  auto query = db_->Prepare(std::string("SELECT ") + kStoredColumns +
                            " FROM games WHERE upload_state IN (1, 4) AND next_attempt_at <= ?1 AND account IN (?2, '')"
                            " ORDER BY ended_at, id LIMIT 1");
  query.Bind(1, now).Bind(2, account);
  if (!query.Next()) return std::nullopt;
  return ReadStored(query);
}

int HistoryStore::CountIn(UploadState state) {
  auto query = db_->Prepare("SELECT count(*) FROM games WHERE upload_state = ?");
  query.Bind(1, static_cast<int>(state));
  return query.Next() ? static_cast<int>(query.Int(0)) : 0;
}

// Counts first uploads only, not queued corrections, and includes postponed games because
// next_attempt_at is not looked at.
int HistoryStore::CountWaitingFor(const std::string& account) {
  auto query = db_->Prepare("SELECT count(*) FROM games WHERE upload_state = 1 AND account IN (?, '')");
  query.Bind(1, account);
  return query.Next() ? static_cast<int>(query.Int(0)) : 0;
}

// Clears the attempts and the due time along with the state, so NextDue can return these games at
// once.
int HistoryStore::QueueLocalGames(const std::string& account) {
  int queued = 0;
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) {
    bool ok = db.Prepare("UPDATE games SET upload_state = 1, account = ?, attempts = 0, next_attempt_at = 0 WHERE upload_state = 0")
                  .Bind(1, account)
                  .Run();
    // Read right after the update, before another statement can change the count.
    queued = db.Changes();
    return ok;
  });
  NoteFailure(failure);
  return failure == SqlFailure::None ? queued : 0;
}

// The SQL must take the id as its first parameter. An id that matches no row is not a failure.
bool HistoryStore::Update(const std::string& sql, int64_t id) {
  SqlFailure failure = db_->Transaction([&](SqliteDatabase& db) { return db.Prepare(sql).Bind(1, id).Run(); });
  NoteFailure(failure);
  return failure == SqlFailure::None;
}

// SQLite evaluates both CASE expressions against the row as it was before the update, so
// service_id in the second one is the old id. If the stored record still equals sentRecord, the
// state becomes 2 (Sent). If it differs and an id is known, from the call or from the row, it
// becomes 4 (Correcting). If it differs and there is no id at all, it becomes 2, since a
// correction has no id to go under.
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

// A Waiting game is left alone, because its first upload is still queued. The row count tells a
// game that did not qualify from one that was queued, as the statement succeeds in both cases.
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

// State 3 is outside the states NextDue selects, so the game leaves the queue but stays in the
// history.
void HistoryStore::MarkRefused(int64_t id) { Update("UPDATE games SET upload_state = 3 WHERE id = ?", id); }

// The state is untouched: the game keeps its place in the queue and only its due time moves.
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

// Only the due times are cleared; the attempts counted so far remain.
void HistoryStore::MakeWaitingDue() {
  NoteFailure(db_->Transaction(
      [](SqliteDatabase& db) { return db.Execute("UPDATE games SET next_attempt_at = 0 WHERE upload_state IN (1, 4)"); }));
}


}  // namespace Vessora::Tallykeep::V2
