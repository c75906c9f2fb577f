/*
 * Defines the tables of the history database and converts games to rows and back. A game becomes
 * one row in games plus one row per group in groups, with the group's member names packed into a
 * single text. InsertGame writes the game row first because InsertGroups needs its id, and both
 * report failure by return value so that the caller's transaction can be undone. ReadStored reads
 * columns by position and therefore depends on the order in kStoredColumns.
 */
#include "history/history_rows.h"

namespace Vessora::Tallykeep::V2::history_rows {

using platform::SqliteDatabase;
using platform::SqlStatement;

namespace {

// A control character rather than a comma or space, which typed names may well contain. A name
// holding this character would come back as two.
constexpr char kMemberSeparator = '\x1f';

// The first entry describes only the original tables; columns added later appear in their own
// entries. Change the layout by appending an entry, since existing databases were built from the
// earlier ones. SQLite accepts an added NOT NULL column only with a non-null default, and that
// default is also what the older rows then read as.
constexpr platform::SqlMigration kSchema[] = {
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
    // The account a queued game belongs to; games queued before went with whoever was signed in.
    {4, "ALTER TABLE games ADD COLUMN account TEXT NOT NULL DEFAULT '';"},
};

}  // namespace

std::span<const platform::SqlMigration> Schema() { return kSchema; }

// Positions matter: id is column 0 and service_id is column 11 in ReadStored. Add new columns at
// the end and extend both together.
const char* const kStoredColumns =
    "id, client_id, game, record, initial_value, started_at, ended_at, upload_state, attempts, decision, target,"
    " service_id";

std::string JoinMembers(const std::vector<std::string>& members) {
  std::string text;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) text += kMemberSeparator;
    text += members[i];
  }
  return text;
}

// The inverse of JoinMembers for one or more names. The result has at least one entry: an empty
// text gives one empty name.
std::vector<std::string> SplitMembers(const std::string& text) {
  std::vector<std::string> members;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(kMemberSeparator, start);
    // On the last name end is npos, and substr cuts the oversized length at the end of the text.
    members.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return members;
    start = end + 1;
  }
}

// A decision name that is not recognised falls back to Victories, so the row stays readable.
StoredGame ReadStored(const SqlStatement& row) {
  return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), static_cast<int>(row.Int(4)), row.Int(5),
          row.Int(6), static_cast<UploadState>(row.Int(7)), static_cast<int>(row.Int(8)),
          {DecisionRuleFromName(row.Text(9)).value_or(DecisionRule::Victories), static_cast<int>(row.Int(10))}, row.Text(11)};
}

// A group's position in the result becomes its group_index. The first failed row stops the loop,
// and the caller must then roll back the rows already written.
bool InsertGroups(SqliteDatabase& db, int64_t id, const FinishedGame& game) {
  auto group = db.Prepare("INSERT INTO groups(game_id, group_index, members, points, victories, won) VALUES(?,?,?,?,?,?)");
  for (size_t i = 0; i < game.result.groups.size(); ++i) {
    const GroupResult& g = game.result.groups[i];
    // One prepared statement serves all the groups; SQLite refuses new bindings on a statement
    // that has run until it is reset.
    group.Reset();
    group.Bind(1, id).Bind(2, static_cast<int64_t>(i)).Bind(3, JoinMembers(g.members)).Bind(4, g.points);
    group.Bind(5, g.victories).Bind(6, g.won ? 1 : 0);
    if (!group.Run()) return false;
  }
  return true;
}

// Fills in game.clientId when it is empty, so the caller's object changes. A client id already in
// the table breaks the UNIQUE rule and returns 0. Attempts, due time and service id are left to
// their defaults, which makes a queued game due at once.
int64_t InsertGame(SqliteDatabase& db, FinishedGame& game) {
  if (game.clientId.empty()) game.clientId = NewClientId();
  auto insert = db.Prepare(
      "INSERT INTO games(client_id, game, record, initial_value, started_at, ended_at, played_seconds, matches,"
      " players, summary, upload_state, decision, target, account) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  insert.Bind(1, game.clientId).Bind(2, game.game).Bind(3, game.record).Bind(4, game.initialValue);
  insert.Bind(5, game.startedAt).Bind(6, game.endedAt).Bind(7, game.result.playedSeconds);
  insert.Bind(8, game.result.matches).Bind(9, game.result.Players()).Bind(10, game.result.Summary());
  insert.Bind(11, static_cast<int>(game.upload));
  insert.Bind(12, std::string(DecisionRuleName(game.decision.rule))).Bind(13, game.decision.target);
  // A local game belongs to no queue yet; QueueLocalGames sets the account when it joins one.
  insert.Bind(14, game.upload == UploadState::LocalOnly ? std::string() : game.account);
  if (!insert.Run()) return 0;
  const int64_t id = db.LastInsertId();
  return InsertGroups(db, id, game) ? id : 0;
}

}  // namespace Vessora::Tallykeep::V2::history_rows
