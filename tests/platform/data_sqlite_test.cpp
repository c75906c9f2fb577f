/*
 * Checks SqliteDatabase on real files: opening with a list of migrations, setting unusable files
 * aside, and rolling back transactions. Open returns the database together with the path of any
 * file it set aside, and the tests then work through Prepare, Execute and Transaction. A database
 * has to be closed before its file is read raw or replaced, so the scopes and resets around the
 * handles matter.
 */
#include <gtest/gtest.h>

#include "platform/data/sqlite_database.h"
#include "platform/data_test_support.h"

using platform::SqlFailure;
using platform::SqliteDatabase;
using platform::SqlMigration;
namespace fs = std::filesystem;

namespace {

const SqlMigration kFirst[] = {{1, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT NOT NULL);"}};
// Begins with the same first step as kFirst, so a file made with kFirst needs step 2 alone. SQLite
// accepts a new NOT NULL column only with a non-null default, which also fills the existing rows.
const SqlMigration kBoth[] = {kFirst[0], {2, "ALTER TABLE notes ADD COLUMN stars INTEGER NOT NULL DEFAULT 0;"}};

// Gives -1 when the query yields no row, so a failed query is not mistaken for an empty table.
int64_t CountNotes(SqliteDatabase& db) {
  auto count = db.Prepare("SELECT count(*) FROM notes");
  return count.Next() ? count.Int(0) : -1;
}

bool AddNote(SqliteDatabase& db, std::string_view text) {
  // Parameters are numbered from 1, unlike result columns, which are read from 0.
  return db.Prepare("INSERT INTO notes(text) VALUES(?)").Bind(1, text).Run();
}

class DataSqlite : public testing::Test {
 protected:
  fs::path File() const { return folder_ / "notes.sqlite"; }
  data_test::TempFolder folder_;
};

}  // namespace

TEST_F(DataSqlite, OpensInWalWithAPrivateFileAndMigratesFromTheFirstSchema) {
  {
    auto opened = SqliteDatabase::Open(File(), kFirst);
    ASSERT_TRUE(opened.database);
    EXPECT_EQ(opened.database->UserVersion(), 1);
    ASSERT_TRUE(AddNote(*opened.database, "Zé"));
  }
  EXPECT_EQ(data_test::PermissionsOf(File()), fs::perms::owner_read | fs::perms::owner_write);
  auto opened = SqliteDatabase::Open(File(), kBoth);
  ASSERT_TRUE(opened.database);
  EXPECT_FALSE(opened.keptAside);
  EXPECT_EQ(opened.database->UserVersion(), 2);
  auto row = opened.database->Prepare("SELECT text, stars FROM notes");
  ASSERT_TRUE(row.Next());
  EXPECT_EQ(row.Text(0), "Zé");
  // The row was written under schema 1, so its stars value comes from the column default.
  EXPECT_EQ(row.Int(1), 0);
  auto mode = opened.database->Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.Next());
  EXPECT_EQ(mode.Text(0), "wal");
}

TEST_F(DataSqlite, ADamagedOrNewerFileIsKeptAsideAndANewDatabaseStarted) {
  const std::string newer = [&] {
    data_test::TempFolder other;
    { SqliteDatabase::Open(other / "n.sqlite", kBoth); }
    auto db = SqliteDatabase::Open(other / "n.sqlite", kBoth);
    // 99 is above the highest migration in kBoth, 2, so the file looks as if a later schema had
    // written it.
    db.database->Execute("PRAGMA user_version=99");
    // Closing the last connection moves the write-ahead log into the main file; read earlier, the
    // bytes could lack the new version number.
    db.database.reset();
    return data_test::ReadRaw(other / "n.sqlite");
  }();
  for (const std::string& bytes : {std::string("not a database at all, just text........"), newer}) {
    data_test::WriteRaw(File(), bytes);
    // An unrelated file in the same folder, which has to come through the replacement unchanged.
    data_test::WriteRaw(folder_ / "GameState.dat", "saved game");
    auto opened = SqliteDatabase::Open(File(), kBoth);
    ASSERT_TRUE(opened.database);
    ASSERT_TRUE(opened.keptAside);
    EXPECT_EQ(data_test::ReadRaw(*opened.keptAside), bytes);
    EXPECT_EQ(CountNotes(*opened.database), 0);
    EXPECT_EQ(data_test::ReadRaw(folder_ / "GameState.dat"), "saved game");
    fs::remove(*opened.keptAside);
  }
}

TEST_F(DataSqlite, AFailedTransactionLeavesNothingWritten) {
  auto opened = SqliteDatabase::Open(File(), kFirst);
  SqliteDatabase& db = *opened.database;
  // The insert of "a" succeeds before the second statement fails on a missing table, so there is
  // something to roll back.
  EXPECT_EQ(db.Transaction([](SqliteDatabase& d) { return AddNote(d, "a") && d.Execute("INSERT INTO nowhere VALUES(1)"); }),
            SqlFailure::Other);
  // No SQL fails here; a body that returns false is enough to roll back and report Other.
  EXPECT_EQ(db.Transaction([](SqliteDatabase& d) { return AddNote(d, "b") && false; }), SqlFailure::Other);
  EXPECT_EQ(CountNotes(db), 0);
  EXPECT_EQ(db.Transaction([](SqliteDatabase& d) { return AddNote(d, "c"); }), SqlFailure::None);
  EXPECT_EQ(CountNotes(db), 1);
}

TEST_F(DataSqlite, AFullDiskIsReportedAndRolledBack) {
  auto opened = SqliteDatabase::Open(File(), kFirst);
  SqliteDatabase& db = *opened.database;
  ASSERT_TRUE(AddNote(db, "kept"));
  // The page limit makes SQLite meet a full disk on a real file.
  auto pages = db.Prepare("PRAGMA page_count");
  ASSERT_TRUE(pages.Next());
  // Leaves room for two more pages. At a page size of 4096 bytes the 64 KiB text alone needs about
  // 16, so the transaction runs out of space after "small" has gone in.
  ASSERT_TRUE(db.Execute("PRAGMA max_page_count=" + std::to_string(pages.Int(0) + 2)));
  const std::string big(64 * 1024, 'x');
  EXPECT_EQ(db.Transaction([&](SqliteDatabase& d) { return AddNote(d, "small") && AddNote(d, big) && AddNote(d, big); }),
            SqlFailure::DiskFull);
  // Only "kept", written before the transaction, remains; "small" was rolled back with the rest.
  EXPECT_EQ(CountNotes(db), 1);
}
