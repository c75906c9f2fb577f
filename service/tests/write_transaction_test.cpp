// Write transactions on the test's engine, below the HTTP layer: a failing statement, whenever
// the engine reports it (PostgreSQL reports statements that give no rows with the next read or
// the commit), undoes its whole transaction and leaves the connection serving the next one.
#include <gtest/gtest.h>

#include <functional>

#include "database.h"
#include "schema.h"
#include "service_process.h"

namespace tk::service::testing {
namespace {

class WriteTransactionTest : public ::testing::Test {
 protected:
  WriteTransactionTest()
      : db_(OpenDatabase({(data_.Path() / "tallykeep.db").string(), TestDatabaseUrl(data_.Path()).value_or("")})) {
    MigrateSchema(*db_);
  }

  void AddUser(const std::string& email) {
    db_->Prepare(
           "INSERT INTO users (email, name, gender, birthday, password_hash, created) "
           "VALUES ($1, 'Ana', '', '0000-00-00', 'hash', 0)")
        .Bind(email)
        .Run();
  }
  std::int64_t Users() {
    auto count = db_->Prepare("SELECT count(*) FROM users");
    count.Step();
    return count.Int(0);
  }

  TempDir data_;
  std::unique_ptr<Database> db_;
};

TEST_F(WriteTransactionTest, AFailedStatementUndoesItsTransactionAndTheConnectionServesTheNext) {
  {
    Transaction transaction(*db_);
    AddUser("ana@example.com");
    transaction.Commit();
  }
  const struct {
    const char* what;
    std::function<void()> after_the_taken_email;
  } endings[] = {
      {"a read after the failing statement", [&] { Users(); }},
      {"the failure found by the commit", [] {}},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.what);
    EXPECT_THROW(
        {
          Transaction transaction(*db_);
          AddUser("bia@example.com");
          AddUser("ana@example.com");  // taken
          ending.after_the_taken_email();
          transaction.Commit();
        },
        DatabaseError);
    EXPECT_TRUE(db_->Usable());
    EXPECT_EQ(Users(), 1);
  }
  {
    Transaction transaction(*db_);
    AddUser("bia@example.com");
    EXPECT_EQ(Users(), 2);  // the transaction reads what it wrote
    transaction.Commit();
  }
  EXPECT_EQ(Users(), 2);
}

TEST_F(WriteTransactionTest, AStatementThatCouldNotBePreparedIsPreparedAgainWhenItCan) {
  const char* insert = "INSERT INTO later_table (value) VALUES ($1)";
  EXPECT_THROW(
      {
        Transaction transaction(*db_);
        db_->Prepare(insert).Bind(7).Run();
        transaction.Commit();
      },
      DatabaseError);
  db_->ExecuteScript("CREATE TABLE later_table (value INTEGER NOT NULL)");
  {
    Transaction transaction(*db_);
    db_->Prepare(insert).Bind(7).Run();
    transaction.Commit();
  }
  auto count = db_->Prepare("SELECT count(*) FROM later_table");
  count.Step();
  EXPECT_EQ(count.Int(0), 1);
}

}  // namespace
}  // namespace tk::service::testing
