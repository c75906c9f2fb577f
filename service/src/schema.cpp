#include "schema.h"

#include <array>
#include <string>

namespace tk::service {
namespace {

// Append new steps at the end; never edit a step that has shipped.
constexpr std::array kSteps = {
    R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  gender TEXT NOT NULL,
  birthday TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE tokens (
  digest BLOB PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tokens_by_user ON tokens(user_id);
CREATE TABLE gamblings (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  game TEXT NOT NULL,
  type TEXT NOT NULL,
  num_matches INTEGER NOT NULL,
  type_players TEXT NOT NULL,
  num_players INTEGER NOT NULL,
  created INTEGER NOT NULL
);
CREATE INDEX gamblings_by_user ON gamblings(user_id, created);
CREATE TABLE gambling_players (
  gambling_id INTEGER NOT NULL REFERENCES gamblings(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  names TEXT NOT NULL,
  PRIMARY KEY (gambling_id, position)
) WITHOUT ROWID;
CREATE TABLE matches (
  id INTEGER PRIMARY KEY,
  gambling_id INTEGER NOT NULL REFERENCES gamblings(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  time TEXT,
  UNIQUE (gambling_id, position)
);
CREATE TABLE scores (
  match_id INTEGER NOT NULL REFERENCES matches(id) ON DELETE CASCADE,
  player INTEGER NOT NULL,
  points INTEGER NOT NULL,
  PRIMARY KEY (match_id, player)
) WITHOUT ROWID;
CREATE TABLE analytics_hits (
  id INTEGER PRIMARY KEY,
  received INTEGER NOT NULL,
  tracking_id TEXT NOT NULL,
  client_id TEXT NOT NULL,
  hit_type TEXT NOT NULL,
  category TEXT,
  action TEXT,
  label TEXT
);
CREATE INDEX analytics_events ON analytics_hits(hit_type, category, action, label);
)sql",
    // The history list reads every game of a user: with the slug in the index it is read
    // from the index alone, without a table lookup per game.
    R"sql(
CREATE INDEX gamblings_listing ON gamblings(user_id, created, id, game);
DROP INDEX gamblings_by_user;
)sql",
};

int StoredVersion(Database& db) {
  auto statement = db.Prepare("PRAGMA user_version");
  statement.Step();
  return static_cast<int>(statement.Int(0));
}

int CurrentSchemaVersion() { return static_cast<int>(kSteps.size()); }

}  // namespace

void MigrateSchema(Database& db) {
  for (;;) {
    Transaction transaction(db);
    const int version = StoredVersion(db);
    if (version == CurrentSchemaVersion()) return;
    if (version > CurrentSchemaVersion()) {
      throw DatabaseError("the database has schema version " + std::to_string(version) +
                          ", newer than this service knows (" + std::to_string(CurrentSchemaVersion()) + ")");
    }
    db.ExecuteScript(kSteps[static_cast<std::size_t>(version)]);
    // PRAGMA takes no bound parameters; the value is a number made here.
    db.ExecuteScript(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
    transaction.Commit();
  }
}

}  // namespace tk::service
