// The "History" and "Statistics" screens on a real store, driven as a user would, with their
// pictures. With TK_SCREENSHOT_DIR set the pictures are kept there; otherwise they go to the
// test's data folder.
#include "history_screens/history_screens.h"

#include <cstdlib>
#include <filesystem>

#include "core/app_config.h"
#include "core/app_core.h"
#include "history/history_fixtures.h"
#include "platform/automation/layout_check.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/virtual_list.h"
#include "shell/shell_screens.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

using namespace history_test;

namespace {

// Each test drives the app through three layers: Add and AddSample fill the shared HistoryStore,
// Open loads a screen by name, and app.driver taps controls and reads labels. Store contents go in
// before Open, so the screen starts from them.
class HistoryScreensTest : public ::testing::Test {
 protected:
  HistoryScreensTest() {
    // The task bar's profile fetch, for the signed-in sidebar.
    service.Server().Get("/profile.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"user":{"name":"Ana"}})", "application/json");
    });
    AppConfig::Override("VessoraRequestUrl", service.Url());
    RegisterHistoryScreens(app.engine().Screens());
    // Main gets an empty builder, so its name is known to the engine without bringing in the real
    // screen.
    app.Register("Main", [](platform::Object&) {});
    StartAppCore(app.engine());
  }
  // Each entry of groups is one side with its players, and each entry of matches is one match with
  // one score per side, in the same order as groups.
  void Add(Game game, const std::vector<std::vector<std::string>>& groups, const std::vector<std::vector<int>>& matches,
           bool signedIn = false) {
    // Each game ends 86400 seconds, one day, after the one before, so the order of the Add calls
    // is also the order in time. A failed ASSERT leaves only this helper; the test itself runs on,
    // marked as failed.
    ASSERT_TRUE(HistoryStore::Shared()->Add(Finished(GameOf(game, groups, matches), clock += 86400, signedIn)));
  }
  // The tests rely on these exact games: four in all, a single Buraco, a single Sueca, and three
  // added with signedIn false. The names differ in case on purpose of the checks: Ana and ana, Zé
  // and ZÉ.
  void AddSample() {
    Add(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}, {12, 9}});
    Add(Game::Sueca, {{"Ana", "Zé"}, {"Bia", "Caio"}}, {{60, 60}, {80, 40}, {70, 50}});
    Add(Game::Buraco, {{"Bia"}, {"ZÉ"}, {"Caio"}}, {{350, 120, 200}, {90, 410, 300}, {500, 100, 260}, {220, 180, 90}});
    Add(Game::Truco, {{"ana"}, {"Zé"}}, {{4, 12}, {12, 10}, {12, 2}}, true);
  }
  void Open(const std::string& screen) {
    app.engine().LoadScreenNow(screen);
    app.backend.Frames(3);
  }
  void Tap(const std::string& control) { ASSERT_TRUE(app.driver.Tap(control).ok) << control; }
  // From the open backup panel: the JSON backup (its notice closed), then the CSV.
  void ExportBoth() {
    // The notice after the CSV is left open, so a caller can read its text and must tap Confirm
    // before using the panel again.
    Tap("ExportBackup");
    app.driver.Wait(0.2);
    Tap("Confirm");
    app.driver.Wait(0.2);
    Tap("ExportCsv");
    app.driver.Wait(0.2);
  }
  // A picture is also a layout test: every problem CheckLayout finds on the current screen becomes
  // a failure under the picture's name, without stopping the test.
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("TK_SCREENSHOT_DIR");
    std::string path = (dir ? std::string(dir) : app.DataDir().string()) + "/" + name + ".png";
    app.driver.Wait(0.3);
    ASSERT_TRUE(app.driver.Screenshot(path).ok) << path;
    for (const auto& problem : platform::CheckLayout(app.engine())) ADD_FAILURE() << name << ": " << problem;
  }
  // Needs an open screen that has a Games object; neither the lookup nor the component is checked
  // for null.
  platform::VirtualList& List() { return *app.engine().FindByName("Games")->GetComponent<platform::VirtualList>(); }

  // Members are built in this order and destroyed in reverse, so the local server is up before the
  // app and outlives it.
  test_support::LocalHttpServer service;
  test_support::TestApp app;
  int64_t clock = 1'767'000'000;
};

}  // namespace

// The filter stays on Buraco from its tap to the end, so the screen's count and the store's count
// differ after the delete: no Buraco is left on the list, while three games remain in the store.
TEST_F(HistoryScreensTest, ListsNewestFirstFiltersOpensTheSheetAndDeletesAfterConfirming) {
  AddSample();
  Open("History");
  EXPECT_TRUE(app.driver.LabelShows("4 partidas"));
  EXPECT_TRUE(app.driver.LabelShows("ana x Zé"));
  EXPECT_TRUE(app.driver.LabelShows("Aguardando envio"));
  Shoot("history-list");

  Tap("Filter Buraco");
  EXPECT_TRUE(app.driver.LabelShows("1 partida"));
  EXPECT_FALSE(app.driver.LabelShows("ana x Zé"));
  Tap("Row0");
  app.driver.Wait(0.2);
  // The first column of the Buraco game adds up to 350 + 90 + 500 + 220 = 1160.
  EXPECT_TRUE(app.driver.LabelShows("1160"));  // Bia's total of the four matches
  EXPECT_TRUE(app.driver.LabelShows("Fechar"));
  EXPECT_FALSE(app.driver.FindControl("Editar"));
  Shoot("history-sheet");
  Tap("CloseSheet");
  app.driver.Wait(0.2);

  Tap("Delete");
  app.driver.Wait(0.2);
  EXPECT_TRUE(app.driver.LabelShows("Excluir partida?"));
  Tap("Cancel");
  app.driver.Wait(0.2);
  // Cancelling must leave the store untouched; the count without a filter covers all four games.
  EXPECT_EQ(HistoryStore::Shared()->Count(std::nullopt), 4);
  Tap("Delete");
  app.driver.Wait(0.2);
  Tap("Confirm");
  app.driver.Wait(0.3);
  EXPECT_EQ(HistoryStore::Shared()->Count(std::nullopt), 3);
  EXPECT_TRUE(app.driver.LabelShows("0 partidas"));
  EXPECT_TRUE(app.driver.LabelShows("Nenhuma partida guardada ainda."));
}

TEST_F(HistoryScreensTest, TenThousandGamesScrollWithAFewRows) {
  std::vector<FinishedGame> games(10000, Finished(GameOf(Game::Poker, {{"Zé"}, {"Ana"}}, {{1, 0}}), 0));
  // The games are copies of one another, so the end time, one second apart, is the only thing that
  // orders them.
  for (int k = 0; k < 10000; ++k) games[k].endedAt = clock + k;
  ASSERT_TRUE(HistoryStore::Shared()->AddAll(games));
  Open("History");
  EXPECT_TRUE(app.driver.LabelShows("10000 partidas"));
  auto* viewport = app.engine().FindByName("Games");
  auto& scroll = *viewport->GetComponent<platform::ScrollView>();
  scroll.SetOffset(scroll.MaxOffset());
  // The list needs frames after the jump to place its rows for the new offset.
  app.backend.Frames(2);
  const auto& rows = viewport->FindChild("Content")->Children();
  EXPECT_LE(rows.size(), 10u);
  int shownLast = -1;
  // The order of the children need not follow the order of the list, so the highest index is
  // searched for. Starting at -1 makes an empty list fail the check below.
  for (const auto& row : rows) shownLast = std::max(shownLast, List().IndexOf(*row));
  EXPECT_EQ(shownLast, 9999);
}

TEST_F(HistoryScreensTest, StatisticsShowCountsChartsAndAHeadToHead) {
  AddSample();
  Open("Statistics");
  EXPECT_TRUE(app.driver.LabelShows("4 partidas"));
  EXPECT_TRUE(app.driver.LabelShows("Vitórias por jogador"));
  EXPECT_TRUE(app.driver.LabelShows("Duplas e trios"));
  Shoot("statistics");
  // ZE is typed without the accent and in capitals, and must still find Zé.
  ASSERT_TRUE(app.driver.Type("First", "ZE").ok);
  ASSERT_TRUE(app.driver.Type("Second", "Ana").ok);
  Tap("Comparar");
  // Zé won the first Truco game by two matches to none, and ana won the last by two to one, hence
  // 1 x 1. In the Sueca game both play on the same side, and the Buraco game has no Ana, so
  // neither counts.
  EXPECT_TRUE(app.driver.LabelShows("ZE 1 x 1 Ana · 2 partidas"));
  Shoot("statistics-head-to-head");

  Tap("Filter Sueca");
  app.backend.Frames(2);
  EXPECT_TRUE(app.driver.LabelShows("1 partida"));
  EXPECT_FALSE(app.driver.LabelShows("Truco"));
}

TEST_F(HistoryScreensTest, SidebarWithGamesWaiting) {
  AddSample();
  // The token and the name are set before the screen opens, so the sidebar is built for a
  // signed-in user.
  platform::Settings::SetString("UserToken", "t0k");
  platform::Settings::SetString("Name", "Ana");
  Open("History");
  Tap("Menu");
  app.backend.Frames(40);
  // The comma makes both calls the loop's body: Poll lets the profile reply from the local server
  // come in, and Frame lets the app act on it.
  for (int i = 0; i < 50; ++i) platform::HttpClient::Shared().Poll(5), app.backend.Frame();
  EXPECT_TRUE(app.driver.LabelShows("Enviar 3 partidas"));
  Shoot("sidebar-waiting");
}

TEST_F(HistoryScreensTest, BackupPanelExportsToATypedFolderAndImportsWhatWasDeleted) {
  AddSample();
  Open("History");
  Tap("Backup");
  app.driver.Wait(0.2);
  // Looks the field up anew on each call, so no pointer is kept while notices open and close.
  auto field = [this](const char* name) { return app.engine().FindByName(name)->GetComponent<platform::TextField>(); };
  // A folder that does not exist must give a notice and no file; the count of exported files
  // further down would also show a stray one.
  field("Folder")->SetText((app.DataDir() / "nowhere").string());
  Tap("ExportBackup");
  app.driver.Wait(0.2);
  EXPECT_TRUE(app.driver.LabelShows("A pasta não existe"));
  Tap("Confirm");
  app.driver.Wait(0.2);

  field("Folder")->SetText(app.DataDir().string());
  Shoot("history-backup");
  ExportBoth();
  std::vector<std::filesystem::path> exported;
  // The data folder can also hold the pictures taken by Shoot, so only names with the export
  // prefix count.
  for (const auto& entry : std::filesystem::directory_iterator(app.DataDir()))
    if (entry.path().filename().string().rfind("tallykeep-", 0) == 0) exported.push_back(entry.path());
  ASSERT_EQ(exported.size(), 2u);
  // A directory iterator gives no fixed order, so the backup is told from the CSV by its
  // extension.
  std::filesystem::path backup = exported[0].extension() == ".json" ? exported[0] : exported[1];
  Tap("Confirm");
  app.driver.Wait(0.2);

  HistoryStore& store = *HistoryStore::Shared();
  // One game is removed straight from the store. The backup still holds four, so the import adds
  // one and skips three, and the count is four again.
  ASSERT_TRUE(store.Delete(store.Page(std::nullopt, 0, 1).at(0).id));
  field("BackupFile")->SetText(backup.string());
  Tap("Import");
  app.driver.Wait(0.2);
  EXPECT_TRUE(app.driver.LabelShows("1 partida importada, 3 já estavam no aparelho."));
  EXPECT_EQ(store.Count(std::nullopt), 4);
  Tap("Confirm");
  Tap("CloseBackup");
  app.driver.Wait(0.2);
  EXPECT_TRUE(app.driver.LabelShows("4 partidas"));
}

TEST_F(HistoryScreensTest, WhereFilesAreDownloadsThePanelDownloadsAndImportsThePickedFile) {
  auto& device = app.backend.GetDevice();
  // Set before the screen opens, so that the panel is built for a device where files are
  // downloads.
  device.browserFiles = true;
  AddSample();
  Open("History");
  Tap("Backup");
  app.driver.Wait(0.2);
  EXPECT_FALSE(app.driver.FindControl("Folder")) << "no path is typed";
  EXPECT_FALSE(app.driver.FindControl("BackupFile"));
  Shoot("history-backup-downloads");
  ExportBoth();
  ASSERT_EQ(device.downloads.size(), 2u);
  EXPECT_EQ(device.downloads[0].mimeType, "application/json");
  EXPECT_EQ(device.downloads[1].mimeType, "text/csv");
  const std::string& csv = device.downloads[1].name;
  EXPECT_EQ(csv.rfind("tallykeep-partidas-20261222-", 0), 0u) << csv;
  EXPECT_TRUE(app.driver.LabelShows("Partidas baixadas em " + csv + "."));
  Tap("Confirm");
  app.driver.Wait(0.2);

  HistoryStore& store = *HistoryStore::Shared();
  ASSERT_TRUE(store.Delete(store.Page(std::nullopt, 0, 1).at(0).id));
  Tap("IMPORTAR BACKUP");
  // The tap leaves a callback in the test device, and the test then plays the file picker by
  // calling it with the bytes of the first download, the JSON backup.
  ASSERT_TRUE(device.onPick);
  EXPECT_EQ(device.pickAccept, "application/json,.json");
  device.onPick({"tallykeep-backup.json", "application/json", device.downloads[0].bytes});
  app.driver.Wait(0.2);
  EXPECT_TRUE(app.driver.LabelShows("1 partida importada, 3 já estavam no aparelho."));
  EXPECT_EQ(store.Count(std::nullopt), 4);
}
