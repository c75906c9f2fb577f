#pragma once
// How the history's tables are laid out and how a game becomes rows and back: the schema with
// its migrations, the columns of a stored game, and writing one game with its groups. Used
// by the store's own files only; main thread, inside the caller's transaction where it writes.
#include <span>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "platform/data/sqlite_database.h"

namespace Vessora::Tallykeep::V2::history_rows {

// The migrations, oldest first.
std::span<const platform::SqlMigration> Schema();
// The columns ReadStored reads, in its order.
extern const char* const kStoredColumns;
StoredGame ReadStored(const platform::SqlStatement& row);

std::string JoinMembers(const std::vector<std::string>& members);
std::vector<std::string> SplitMembers(const std::string& text);

bool InsertGroups(platform::SqliteDatabase& db, int64_t id, const FinishedGame& game);
// Writes one game and its groups (a client id made when it has none); 0 on failure.
int64_t InsertGame(platform::SqliteDatabase& db, FinishedGame& game);

}  // namespace Vessora::Tallykeep::V2::history_rows
