/*
 * Follows a finished game from its result to its row in the history and on through the states of
 * its upload. The first tests check plain functions: name keys, winners and clock texts. The next
 * ones use the fixture's own store, closing and reopening it to prove what is on disk. The tests
 * of corrections go through the shared store instead, which lies in the data folder, so they set
 * that folder first. The last one covers games held in a separate file until a store can take
 * them.
 */
#include "history/history_store.h"

#include "history/kept_game.h"
#include "history/name_key.h"
#include "history/unkept_games.h"
#include "history_fixtures.h"
#include "platform/data/files.h"

using namespace history_test;

// Covers the edges too: Ł becomes a plain l, a script without case or accents stays as it is, and
// a byte that is not valid UTF-8 comes back unchanged rather than failing.
TEST(NameKey, IgnoresCaseAccentsAndExtraBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zé", "ze"},           {"ZÉ", "ze"},         {"  João   Conceição ", "joao conceicao"},
      {"ÂNGELA", "angela"},   {"Łukasz", "lukasz"}, {"Ana", "ana"},
      {"日本", "日本"},        {"a\xff", "a\xff"},   {"", ""},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(NameKey(name), key) << name;
}

TEST(GameResult, TheSoleLeaderWinsATieWinsNobody) {
  GameResult won = GameResult::Of(GameOf(Game::Truco, {{"Ana", "Bia"}, {"Caio", "Duda"}}, {{12, 3}, {5, 12}, {12, 0}}), false);
  EXPECT_TRUE(won.groups[0].won);
  EXPECT_FALSE(won.groups[1].won);
  // Points are summed over all matches, 12 + 5 + 12, while the win comes from two victories
  // against one. The three matches of a minute each give the 180 seconds.
  EXPECT_EQ(won.groups[0].points, 29);
  EXPECT_EQ(won.groups[1].victories, 1);
  EXPECT_EQ(won.playedSeconds, 180);
  EXPECT_EQ(won.Summary(), "Ana e Bia venceram");
  EXPECT_EQ(won.Players(), "Ana e Bia x Caio e Duda");

  GameResult tie = GameResult::Of(GameOf(Game::Truco, {{"Ana"}, {"Caio"}}, {{3, 3}}), false);
  EXPECT_FALSE(tie.groups[0].won || tie.groups[1].won);
  EXPECT_EQ(tie.Summary(), "Empate");

  // The flag says that the lower score wins, so -5 beats 0.
  GameResult lowest = GameResult::Of(GameOf(Game::Buraco, {{"Ana"}, {"Caio"}}, {{-5, 0}}), true);
  EXPECT_EQ(lowest.Summary(), "Ana venceu");
}

TEST(GameResult, AGameDecidedByPointsIsWonByTheBestTotal) {
  // Ana won two matches of three but has the smaller total.
  Gambling sum = GameOf(Game::Buraco, {{"Ana"}, {"Caio"}}, {{700, 300}, {650, 300}, {700, 1800}});
  EXPECT_EQ(GameResult::Of(sum, false).Summary(), "Ana venceu");
  sum.decision = {DecisionRule::Sum, 0};
  // Same matches, other winner: Ana has 700 + 650 + 700 = 2050 and Caio 300 + 300 + 1800 = 2400.
  EXPECT_EQ(GameResult::Of(sum, false).Summary(), "Caio venceu");
  Gambling even = GameOf(Game::Buraco, {{"Ana"}, {"Caio"}}, {{500, 300}, {300, 500}});
  even.decision = {DecisionRule::Sum, 0};
  // Both total 800, and a shared best total wins nobody the game, just as with victories.
  EXPECT_EQ(GameResult::Of(even, false).Summary(), "Empate");
}

TEST(ClockSeconds, ReadsTheMatchClock) {
  EXPECT_EQ(ClockSeconds("00:07:45"), 465);
  // Hours may pass two digits: 101 × 3600 = 363600.
  EXPECT_EQ(ClockSeconds("101:00:00"), 363600);
  // A text that is not hours, minutes and seconds counts as no time at all, with no part of it
  // used: "7:45" gives 0, not 465.
  for (const char* bad : {"", "7:45", "aa:bb:cc", "00:-1:00", "00:00:00:00"}) EXPECT_EQ(ClockSeconds(bad), 0) << bad;
  EXPECT_EQ(ClockSeconds(std::nullopt), 0);
}

TEST_F(StoreTest, KeepsEveryGameWithItsRecordNewestFirstAndFiltered) {
  Gambling truco = GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});
  auto first = Store().Add(Finished(truco, 1000));
  // The very same game added again becomes a second row with a client id of its own; the content
  // is not compared.
  auto replay = Store().Add(Finished(truco, 2000, true));
  auto buraco = Store().Add(Finished(GameOf(Game::Buraco, {{"Ana"}, {"Bia"}}, {{100, 50}}), 1500));
  ASSERT_TRUE(first && replay && buraco);

  auto all = Store().Page(std::nullopt, 0, 10);
  // The order goes by the end time, 2000, 1500, 1000, and not by the order of adding, in which the
  // Buraco game came last.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, *replay);
  EXPECT_EQ(all[1].id, *buraco);
  EXPECT_EQ(all[2].players, "Zé x Ana");
  EXPECT_EQ(all[2].summary, "Zé venceu");
  // The offset counts within the filter: of the two Truco games the replay comes first, so
  // skipping one leaves the older.
  EXPECT_EQ(Store().Page(std::string("truco"), 1, 10).front().id, *first);
  EXPECT_EQ(Store().Count(std::string("buraco")), 1);

  auto kept = Store().Find(*first).value();
  auto again = Store().Find(*replay).value();
  EXPECT_EQ(kept.record, truco.ToString());
  // The start is worked out from the end, less the one minute played.
  EXPECT_EQ(kept.startedAt, 1000 - 60);
  EXPECT_EQ(kept.endedAt, 1000);
  EXPECT_EQ(kept.upload, UploadState::LocalOnly);
  EXPECT_EQ(again.upload, UploadState::Waiting);
  EXPECT_EQ(kept.clientId.size(), 36u);
  EXPECT_NE(kept.clientId, again.clientId);

  ASSERT_TRUE(Store().Delete(*first));
  EXPECT_FALSE(Store().Find(*first));
  EXPECT_EQ(Store().Count(std::nullopt), 2);
  EXPECT_EQ(Store().Groups().size(), 4u);  // the deleted game's groups went with it
}

TEST_F(StoreTest, SurvivesReopeningAndADamagedFileIsKeptAsideWithANotice) {
  ASSERT_TRUE(Store().Add(Finished(GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{1, 0}}), 10)));
  // Closes the database; the next call of Store() opens the file again, so the count below comes
  // from disk.
  store.reset();
  EXPECT_EQ(Store().Count(std::nullopt), 1);
  EXPECT_FALSE(Store().TakeNotice());
  store.reset();

  // Written while the store is closed. These bytes are no database, so the next opening must begin
  // an empty one, move the old file aside and leave a notice, without touching the game in
  // progress beside it.
  data_test::WriteRaw(File(), std::string(4096, '\x7f'));
  data_test::WriteRaw(folder / "GameState.dat", "game in progress");
  EXPECT_EQ(Store().Count(std::nullopt), 0);
  auto notice = Store().TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find("danificado"), std::string::npos);
  EXPECT_EQ(data_test::AsideCopiesOf(File()).size(), 1u);
  EXPECT_EQ(data_test::ReadRaw(folder / "GameState.dat"), "game in progress");
}

TEST_F(StoreTest, KeepsHowAGameWasDecided) {
  Gambling target = GameOf(Game::Buraco, {{"Ana"}, {"Caio"}}, {{1500, 1200}, {1600, 1700}});
  target.decision = {DecisionRule::Target, 3000};
  auto targetId = Store().Add(Finished(target, 10));
  auto victoriesId = Store().Add(Finished(GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 0}}), 20));
  ASSERT_TRUE(targetId && victoriesId);
  // Reopened so that the rule must come from the file. It has to be stored apart from the record,
  // whose text does not carry it.
  store.reset();
  EXPECT_EQ(Store().Find(*targetId)->decision, target.decision);
  EXPECT_EQ(Store().Find(*victoriesId)->decision, GameDecision{});
  EXPECT_EQ(Store().Find(*targetId)->record, target.ToString()) << "the record's text has no rule";
}

TEST_F(StoreTest, ACorrectionOfASentGameIsQueuedOnlyWhenItsServiceIdIsKnown) {
  // Keeping and correcting work on the shared store, so the folder must be set before the first of
  // those calls opens it.
  ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
  Gambling game = GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});
  ASSERT_TRUE(KeepFinishedGame(game, 0, false, true));
  HistoryStore& shared = *HistoryStore::Shared();
  const int64_t id = shared.All().at(0).id;
  // MarkSent takes the service's id and the text that was sent. With an empty id there is no game
  // on the service to address, so the correction below changes the kept game but leaves it marked
  // Sent.
  shared.MarkSent(id, "", game.ToString());  // as sent before the service's ids were kept
  game.Matches()[0]->Scores()[1]->points = 15;
  EXPECT_EQ(KeptGameCorrected(game, 0, false, true), CorrectionUpload::OldPointsKept);
  EXPECT_EQ(shared.Find(id)->upload, UploadState::Sent);

  // Now the id is known, so the next correction moves the game from Sent to Correcting, and
  // NextDue hands out the corrected text.
  shared.MarkSent(id, "42", game.ToString());
  game.Matches()[0]->Scores()[1]->points = 3;
  EXPECT_EQ(KeptGameCorrected(game, 0, false, true), CorrectionUpload::Queued);
  EXPECT_EQ(shared.Find(id)->upload, UploadState::Correcting);
  EXPECT_EQ(shared.NextDue(0, "")->record, game.ToString());

  // The text reported as sent differs from the one kept, so the newer correction still has to go
  // out. The state returns to Sent only when both texts agree, as in the next call.
  shared.MarkSent(id, "42", "an older record");  // corrected again while the correction went out
  EXPECT_EQ(shared.Find(id)->upload, UploadState::Correcting);
  shared.MarkSent(id, "42", game.ToString());
  EXPECT_EQ(shared.Find(id)->upload, UploadState::Sent);
  EXPECT_EQ(shared.Find(id)->serviceId, "42");
}

TEST_F(StoreTest, ACorrectionOnTheTrophyUpdatesTheKeptGameAndAReopenedGameKeepsItsRow) {
  ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
  Gambling game = GameOf(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});
  ASSERT_TRUE(KeepFinishedGame(game, 0, false, true));
  HistoryStore& shared = *HistoryStore::Shared();
  const StoredGame first = shared.All().at(0);

  game.Matches()[0]->Scores()[1]->points = 15;  // corrected: Ana won after all
  KeptGameCorrected(game, 0, false, true);
  ASSERT_EQ(shared.Count(std::nullopt), 1);
  EXPECT_EQ(shared.Page(std::nullopt, 0, 1)[0].summary, "Ana venceu");
  // The client id survives the correction, so it is still the same game to whoever knows it by
  // that id, though its text and winner have changed.
  EXPECT_EQ(shared.All()[0].clientId, first.clientId);
  EXPECT_EQ(shared.All()[0].record, game.ToString());

  // The last argument false takes the game back as unfinished, and that is what makes the next
  // KeepFinishedGame update the row instead of adding one. With 12 to 15, 12 to 0 and 12 to 0, Zé
  // wins two to one.
  KeptGameCorrected(game, 0, false, false);  // reopened, played on and finished again
  game.Matches().push_back(model_test::MatchOf({12, 0}, "00:01:00"));
  game.Matches().push_back(model_test::MatchOf({12, 0}, "00:01:00"));
  ASSERT_TRUE(KeepFinishedGame(game, 0, false, true));
  ASSERT_EQ(shared.Count(std::nullopt), 1);
  EXPECT_EQ(shared.Page(std::nullopt, 0, 1)[0].summary, "Zé venceu");
  // Still one pair of groups: the update replaces the old ones rather than adding to them.
  EXPECT_EQ(shared.Groups().size(), 2u);

  // The same call with no reopening before it adds a second row.
  ASSERT_TRUE(KeepFinishedGame(game, 0, false, true));  // a replay is a game of its own
  EXPECT_EQ(shared.Count(std::nullopt), 2);
  HistoryStore::CloseShared();
}

// Held while the store could not take them, then stored at the next chance, whole, once.
TEST_F(StoreTest, HeldGamesAreStoredOnceWithTheirQueueAndADamagedFileIsKeptAside) {
  platform::DataFolder::Set(folder.Path());
  Gambling toTarget = GameOf(Game::Buraco, {{"Ana"}, {"Bia"}}, {{1800, 200}, {1300, 900}});
  toTarget.decision = {DecisionRule::Target, 3000};
  FinishedGame queued = Finished(toTarget, 500, true);
  // The id is given before the game is held, as it is what the held copy and a stored copy have in
  // common.
  queued.clientId = NewClientId();
  queued.account = "ana@example.com";
  FinishedGame local = Finished(GameOf(Game::Truco, {{"Zé"}, {"Caio"}}, {{12, 3}}), 600);
  local.clientId = NewClientId();
  ASSERT_TRUE(HoldUnkept(queued));
  ASSERT_TRUE(HoldUnkept(local));
  ASSERT_TRUE(HoldUnkept(local));  // held once
  // The store now has this game while it is also still held, so storing the held ones must end
  // with 2 games and not 3.
  ASSERT_TRUE(Store().Add(local));  // one of them made it after all
  ASSERT_TRUE(StoreHeldGames(Store()));
  EXPECT_FALSE(HasHeldGames());
  auto all = Store().All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].clientId, queued.clientId);
  EXPECT_EQ(all[0].record, queued.record);
  EXPECT_EQ(all[0].decision, queued.decision);
  EXPECT_EQ(all[0].endedAt, 500);
  // The account travels with the held game: it is due for Ana and for nobody else, as the next
  // line checks.
  EXPECT_EQ(Store().NextDue(0, "ana@example.com")->clientId, queued.clientId);
  EXPECT_FALSE(Store().NextDue(0, "bia@example.com"));
  EXPECT_EQ(Store().Page(std::nullopt, 0, 5)[1].summary, "Ana venceu");

  // The format is right but the id is a number where a text belongs. The call still succeeds, the
  // store keeps its 2 games, and the file is moved aside instead of being tried again.
  data_test::WriteRaw(platform::DataFolder::File(kUnkeptGamesFile), R"({"format":"tallykeep-unkept","games":[{"client_id":1}]})");
  EXPECT_TRUE(StoreHeldGames(Store()));
  EXPECT_EQ(Store().Count(std::nullopt), 2);
  EXPECT_EQ(data_test::AsideCopiesOf(platform::DataFolder::File(kUnkeptGamesFile)).size(), 1u);
}
