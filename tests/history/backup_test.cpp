/*
 * Takes a history out as CSV and as a backup, and brings the backup into another store. The
 * fixture fills the first store with two games; a test exports what All() gives, imports the text
 * into a second database in a folder of its own and compares the games there. Bad texts are made
 * by editing a good backup, so each differs from it in one respect. An import is expected to take
 * the whole backup or leave the store as it was.
 */
#include "history/backup.h"

#include "history_fixtures.h"

using namespace history_test;

namespace {

class BackupTest : public StoreTest {
 protected:
  void SetUp() override {
    // The second name starts with an equals sign and holds a comma and quotes, so this one game
    // tries both the guard against formulas and the quoting of CSV.
    ASSERT_TRUE(Store().Add(Finished(GameOf(Game::Truco, {{"Zé"}, {"=Ana, \"a brava\""}}, {{12, 3}, {12, 5}}), 1000)));
    // Kept as signed in, so it waits for upload on this phone; the import test relies on that.
    ASSERT_TRUE(Store().Add(Finished(GameOf(Game::Sueca, {{"Ana", "Zé"}, {"Bia", "Caio"}}, {{60, 60}}), 2000, true)));
  }
  // A second folder lets both stores use the same file name.
  data_test::TempFolder otherFolder;
};

}  // namespace

TEST_F(BackupTest, CsvHasOneRowPerMatchAndGroupQuotedAndSafeForSpreadsheets) {
  const std::string csv = ExportCsv(Store().All());
  // rfind from position 0 compares the beginning alone. The three bytes are the UTF-8 byte order
  // mark, by which spreadsheets recognise the encoding of the accents.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "id,jogo,inicio,fim,partida,tempo,grupo,jogadores,pontos,modo\r\n", 0), 0u);
  size_t lines = 0;
  for (char c : csv) lines += c == '\n';
  // The header, then Truco's 2 matches for 2 groups and Sueca's 1 match for 2 groups: 1 + 4 + 2 =
  // 7 lines.
  EXPECT_EQ(lines, 1u + 2 * 2 + 1 * 2);
  EXPECT_NE(csv.find(",Truco,"), std::string::npos);
  // The apostrophe makes a spreadsheet read the name as text and not as a formula; the inner
  // quotes are doubled and the comma forces the outer ones.
  EXPECT_NE(csv.find(",1,00:01:00,2,\"'=Ana, \"\"a brava\"\"\",3,Pontos corridos\r\n"), std::string::npos);
  EXPECT_NE(csv.find(",1,00:01:00,1,Ana e Zé,60,Pontos corridos\r\n"), std::string::npos);
}

TEST_F(BackupTest, ABackupImportsIntoAnotherPhoneAndAgainWithoutDuplicates) {
  const std::string backup = ExportBackup(Store().All(), 3000);
  auto other = HistoryStore::Open(otherFolder / "history.sqlite");
  ImportOutcome first = ImportBackup(*other, backup);
  EXPECT_TRUE(first.ok) << first.message;
  EXPECT_EQ(first.added, 2);
  EXPECT_EQ(first.message, "2 partidas importadas.");
  auto mine = Store().All(), theirs = other->All();
  ASSERT_EQ(theirs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(theirs[i].clientId, mine[i].clientId);
    EXPECT_EQ(theirs[i].record, mine[i].record);
    EXPECT_EQ(theirs[i].endedAt, mine[i].endedAt);
  }
  EXPECT_EQ(theirs[1].upload, UploadState::LocalOnly);  // it was waiting on the first phone
  // Page lists the newest first while All lists the oldest first, so index 1 here is the Truco
  // game that is index 0 above.
  EXPECT_EQ(other->Page(std::nullopt, 0, 5)[1].summary, "Zé venceu");

  ImportOutcome again = ImportBackup(*other, backup);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.skipped, 2);
  EXPECT_EQ(other->Count(std::nullopt), 2);
}

TEST_F(BackupTest, EachGamesRuleAndTargetTravelInTheBackupAndTheCsv) {
  Gambling toTarget = GameOf(Game::Buraco, {{"Ana"}, {"Bia"}}, {{1800, 200}, {1300, 900}});
  // Ana's 1800 + 1300 = 3100 passes the target. The CSV row looked for below still shows 1800, the
  // points of that match and not the running total.
  toTarget.decision = {DecisionRule::Target, 3000};
  Gambling summed = GameOf(Game::Buraco, {{"Ana"}, {"Bia"}}, {{100, 900}});
  summed.decision = {DecisionRule::Sum, 0};
  // Ended after the two games of SetUp, so they are the third and fourth in All().
  ASSERT_TRUE(Store().AddAll({Finished(toTarget, 3000), Finished(summed, 4000)}));
  const std::string csv = ExportCsv(Store().All());
  EXPECT_NE(csv.find(",1800,Até 3000 pontos\r\n"), std::string::npos);
  EXPECT_NE(csv.find(",900,Soma dos pontos\r\n"), std::string::npos);

  std::string backup = ExportBackup(Store().All(), 5000);
  auto other = HistoryStore::Open(otherFolder / "history.sqlite");
  ASSERT_TRUE(ImportBackup(*other, backup).ok);
  auto theirs = other->All();
  ASSERT_EQ(theirs.size(), 4u);
  EXPECT_EQ(theirs[2].decision, (GameDecision{DecisionRule::Target, 3000}));
  EXPECT_EQ(theirs[3].decision, (GameDecision{DecisionRule::Sum, 0}));
  EXPECT_EQ(other->Page(std::nullopt, 0, 1)[0].summary, Store().Page(std::nullopt, 0, 1)[0].summary);

  // A backup of the first version has no rules: its games were decided by victories.
  std::string first = backup;
  // Turns today's backup into a first-version one: the number is changed here, and the next line
  // cuts out each rule from its comma to the first closing brace. That works as long as a rule
  // holds no braces of its own.
  first.replace(first.find("\"version\":2"), 11, "\"version\":1");
  for (std::size_t at; (at = first.find(",\"decision\":{")) != std::string::npos;) first.erase(at, first.find('}', at) + 1 - at);
  auto third = HistoryStore::Open(folder / "third.sqlite");
  ImportOutcome imported = ImportBackup(*third, first);
  ASSERT_TRUE(imported.ok) << imported.message;
  // Even the games played to a target or by sum come in with the default rule, since the text no
  // longer says otherwise.
  for (const StoredGame& game : third->All()) EXPECT_EQ(game.decision, GameDecision{});
}

TEST_F(BackupTest, WhatIsNotAWholeBackupOfOursIsRefusedAndChangesNothing) {
  const std::string backup = ExportBackup(Store().All(), 3000);
  std::string newer = backup;
  newer.replace(newer.find("\"version\":2"), 11, "\"version\":3");
  std::string badRecord = backup;
  // The search text is longer than the 14 characters replaced: the "type" after it picks the right
  // place and stays. One unknown game among good ones must refuse them all.
  badRecord.replace(badRecord.find("\"game\":\"truco\",\"type\""), 14, "\"game\":\"xadrez\"");
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "não é um backup"},
      {"id,jogo\r\n1,Truco\r\n", "não é um backup"},
      {R"({"format":"outro","version":1,"games":[]})", "não é um backup"},
      {"[1,2,3]", "não é um backup"},
      {backup.substr(0, backup.size() / 2), "incompleto ou danificado"},
      {newer, "versão mais nova"},
      {badRecord, "incompleto ou danificado"},
      {R"({"format":"tallykeep-history","version":1,"games":[{"client_id":"a b"}]})", "incompleto ou danificado"},
      {std::string(backup).replace(backup.find("\"rule\":\"victories\""), 18, "\"rule\":\"xadrez\""), "incompleto ou danificado"},
  };
  for (const auto& c : cases) {
    // Each case gets a new store with one game of its own, so a count of 1 afterwards shows that
    // nothing was added and nothing lost.
    auto other = HistoryStore::Open(otherFolder / "history.sqlite");
    ASSERT_TRUE(other->Add(Finished(GameOf(Game::Poker, {{"Caio"}, {"Bia"}}, {{1, 0}}), 10)));
    ImportOutcome outcome = ImportBackup(*other, c.text);
    EXPECT_FALSE(outcome.ok) << c.text.substr(0, 60);
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("Nada foi importado."), std::string::npos);
    EXPECT_EQ(other->Count(std::nullopt), 1);
    // The database is closed before its files go. SQLite's -wal and -shm files go as well, or the
    // next case would open a new database beside the old one's leftovers.
    other.reset();
    std::filesystem::remove(otherFolder / "history.sqlite");
    std::filesystem::remove(otherFolder / "history.sqlite-wal");
    std::filesystem::remove(otherFolder / "history.sqlite-shm");
  }
}
