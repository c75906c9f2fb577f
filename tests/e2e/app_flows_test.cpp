// The app executable, headless, driven by scripts against the real reference service.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/game_state.h"

#include "app_fixture.h"
#include "service_api.h"
#include "service_process.h"
#include "support/app_process.h"

namespace {

using tk::service::testing::ServiceApi;
using tk::service::testing::TempDir;

// From the first screen to the chooser, closing the banners when they show.
const char* const kToChooser = R"(waitfor Começar 20
wait 0.5
tap Começar
waitfor Escolha um jogo 5
)";

// Closes the banners and stops at the start screen; the choosing is left to the script joined
// after it. It is for the first run on a fresh data folder, since a later run on the same folder
// no longer shows the banners and would wait for them in vain. Each script piece ends with a line
// break so that pieces can be joined.
const char* const kCloseBannersThenChoose = R"(waitfor Novidades 20
wait 1
tap Fechar
)";

// Chooses `game` and its type, and names two pairs.
std::string SetUpPairs(const std::string& game, const std::string& typeCaption, int plusTaps,
                       const std::string& names = "Ana,Bia,Caio,Duda") {
  std::string script = "tap " + game + "\nwaitfor Modo de jogo 5\ntap " + typeCaption + "\n";
  // Two captions have a panel whose controls are named differently; other captions, such as Sum,
  // serve as the control name themselves, giving SumPlus. Each tap adds a match to those the panel
  // starts with: two taps on RunningPlus lead to a game shown as 1 de 3.
  const std::string panel = typeCaption == "Melhor de" ? "BestOf" : typeCaption == "Pontos corridos" ? "Running" : typeCaption;
  for (int i = 0; i < plusTaps; ++i) script += "tap " + panel + "Plus\n";
  script += "tap Próximo\nwaitfor Jogadores 5\n";
  // Truco needs one tap on + in the players screen before the four name fields are filled; other
  // games go straight to the names.
  if (game == "Truco") script += "tap +\n";
  std::string fields[] = {"Nome 1.1", "Nome 1.2", "Nome 2.1", "Nome 2.2"};
  // Cuts the names at the commas: for Ana,Bia,Caio,Duda the pieces start at 0, 4, 8 and 13. After
  // the last name find returns npos, substr then takes the rest of the text, and npos + 1 wraps to
  // 0. A list of fewer than four names would therefore start again from its first name.
  size_t at = 0;
  for (const auto& field : fields) {
    size_t comma = names.find(',', at);
    script += "type \"" + field + "\" " + names.substr(at, comma - at) + "\n";
    at = comma + 1;
  }
  return script + "tap Começar\nwait 0.5\n";
}

// Types both groups' points, ends the match and presses `button` in the results.
std::string PlayMatch(int first, int second, const std::string& button) {
  // ENCERRAR PARTIDA opens the results, and the button decides how the game goes on: CONFIRMAR
  // PARTIDA saves the match and opens the next one, FinishGame ends the game. The points may be
  // negative.
  return "type Points0 " + std::to_string(first) + "\ntype Points1 " + std::to_string(second) +
         "\nwait 1\ntap ENCERRAR PARTIDA\nwait 0.3\ntap " + button + "\nwait 0.5\n";
}

// Ana's account on the service; the script below signs her in and opens the chooser.
std::string SignUpAna(ServiceApi& api) {
  // The e-mail and password must stay the same as those typed by the sign-in script below. The
  // token returned lets a test ask the service directly what the app has uploaded.
  tk::service::testing::Account account;
  account.email = "ana@exemplo.com.br";
  account.password = "segredo1";
  return api.SignUp(account);
}

// Takes the place of kToChooser after the banners: it goes through the menu instead of the start
// button and also ends at the chooser, so SetUpPairs can follow either.
const char* const kSignInAsAnaThenChoose =
    "waitfor Começar 10\nwait 0.3\ntap Menu\nwait 0.7\ntap Faça Login\nwaitfor Login 5\n"
    "type Email ana@exemplo.com.br\ntype Password segredo1\ntap ENTRAR\nwaitfor Bem vindo 10\n"
    "wait 0.3\ntap Confirm\nwaitfor Escolha um jogo 5\nwait 0.3\n";

using Fixture = e2e_test::AppAgainstService;

}  // namespace

// The totals are equal, 1200 - 150 + 500 = 1550 against 300 + 800 + 450 = 1550, so Ana and Bia win
// only by their two matches to one. This keeps a running game apart from a sum of points.
TEST(EndToEnd, AWholeRunningGameOfBuraco) {
  Fixture f;
  auto run = f.Run(std::string(kCloseBannersThenChoose) + kToChooser + SetUpPairs("Buraco", "Pontos corridos", 2) +
                   "expect Buraco: 1 de 3\n" + PlayMatch(1200, 300, "CONFIRMAR PARTIDA") + "expect Buraco: 2 de 3\n" +
                   PlayMatch(-150, 800, "CONFIRMAR PARTIDA") + "expect Buraco: 3 de 3\n" +
                   PlayMatch(500, 450, "FinishGame") + "waitfor ganharam 5\nexpect Ana e Bia\nexpect 2 vitórias\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // A finished game must leave no saved game behind, or the next start would offer it again.
  EXPECT_FALSE(std::filesystem::exists(f.appData.Path() / "GameState.dat"));
}

// One match each, then 9 to 9, leaves both pairs with one victory and the game a tie. The last
// match is written out instead of using PlayMatch, because the caption of the finishing button has
// to be checked between opening the results and tapping it.
TEST(EndToEnd, ABestOfGameDecidedByATie) {
  Fixture f;
  auto run = f.Run(std::string(kCloseBannersThenChoose) + kToChooser + SetUpPairs("Truco", "Melhor de", 0) +
                   PlayMatch(12, 4, "CONFIRMAR PARTIDA") + PlayMatch(3, 12, "CONFIRMAR PARTIDA") +
                   "type Points0 9\ntype Points1 9\ntap ENCERRAR PARTIDA\nwait 0.3\nexpect FINALIZAR JOGO\n"
                   "tap FINALIZAR JOGO\nwaitfor Empate! 5\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// Killed in the first match, right after it began, and again after a confirmed match: each run
// continues with the match it was in and its points.
TEST(EndToEnd, AKilledAppOffersItsSavedGameAndGoesOnFromTheRightMatch) {
  Fixture f;
  TempDir markers;
  // The screenshots serve as signals: the run is killed once the file exists, and the script takes
  // the picture only after the state to be kept is on the screen. The long wait that follows keeps
  // the app alive until then.
  const std::string typed = (markers.Path() / "typed.png").string(), confirmed = (markers.Path() / "confirmed.png").string();
  // Cut before the wait for the chooser, since with a saved game the start button leads to the
  // offer to continue, which Confirm accepts.
  const std::string toContinue =
      std::string(kToChooser).substr(0, std::string(kToChooser).find("waitfor Escolha")) + "waitfor Buraco 5\nwait 0.3\ntap Confirm\n";
  auto killed = f.Run(std::string(kCloseBannersThenChoose) + kToChooser + SetUpPairs("Buraco", "Pontos corridos", 2) +
                          "type Points0 700\ntype Points1 100\nwait 1.5\nscreenshot " + typed + "\nwait 600\n",
                      typed);
  // 128 plus the signal number, 137 here, shows that the app was really killed and did not end by
  // itself or through a failed script step.
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  // The first match was never confirmed, yet its 700 and 100 must be back. This run then confirms
  // it and is killed in the second match.
  killed = f.Run(toContinue + "waitfor Buraco: 1 de 3 5\nexpect 700\nexpect 100\ntap ENCERRAR PARTIDA\nwait 0.3\n"
                              "tap CONFIRMAR PARTIDA\nwaitfor Buraco: 2 de 3 5\nscreenshot " + confirmed + "\nwait 600\n",
                 confirmed);
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  auto resumed = f.Run(toContinue + "waitfor Buraco: 2 de 3 5\nexpect ANA\n" + PlayMatch(100, 900, "CONFIRMAR PARTIDA") +
                       "expect Buraco: 3 de 3\n");
  EXPECT_EQ(resumed.status, 0) << resumed.err;
}

// Follows one game from both ends: the app signs in, plays and opens it from the profile, then the
// test asks the service for the same account's games.
TEST(EndToEnd, SignInUploadAndHistory) {
  Fixture f;
  ServiceApi api(f.service.Client());
  std::string token = SignUpAna(api);
  auto run = f.Run(std::string(kCloseBannersThenChoose) + kSignInAsAnaThenChoose +
                   SetUpPairs("Buraco", "Pontos corridos", 0, "Ana,Bia,Caio,Duda") + PlayMatch(1500, -200, "FinishGame") +
                   "waitfor ganharam 5\nwait 1\ntap Menu\nwait 0.7\ntap Ver meu Perfil\nwaitfor BURACO 10\nwait 0.3\n"
                   "tap BURACO\nwaitfor Ana e Bia 10\nexpect 1500\nexpect -200\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Neither the token from the sign-up nor the typed password may turn up in what the app prints.
  EXPECT_EQ(run.err.find(token), std::string::npos);
  EXPECT_EQ(run.err.find("segredo1"), std::string::npos);
  auto games = api.ListGames(token);
  ASSERT_EQ(games.status, 200) << games.text;
  // Stops here unless there is exactly one game, so that the index below is valid and a game
  // uploaded twice is noticed.
  ASSERT_EQ(games.json["gamblings"].size(), 1u);
  EXPECT_EQ(games.json["gamblings"][0]["game_name"], "Buraco");
}

// Ana and Bia win two matches of three, Caio and Duda have the larger total.
TEST(EndToEnd, ASumOfPointsIsWonByTheBestTotalNotByMatchesWon) {
  // The totals are 700 + 650 + 700 = 2050 against 300 + 300 + 1800 = 2400. The running total is
  // checked after each confirmed match.
  Fixture f;
  auto run = f.Run(std::string(kCloseBannersThenChoose) + kToChooser + SetUpPairs("Buraco", "Sum", 2) +
                   "expect Buraco: 1 de 3\n" + PlayMatch(700, 300, "CONFIRMAR PARTIDA") + "expect Total: 700\n" +
                   PlayMatch(650, 300, "CONFIRMAR PARTIDA") + "expect Total: 1350\n" +
                   PlayMatch(700, 1800, "FinishGame") + "waitfor ganharam 5\nexpect Caio e Duda\nexpect 2400 pontos\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// Played to 3000: a tie of totals past the target plays on; the upload is a running game of
// the four matches played.
TEST(EndToEnd, AGameToATargetEndsWithALoneLeaderAndIsUploadedAsRunning) {
  // After two matches both pairs have 3100, 1500 + 1600 and 1200 + 1900, so nobody leads alone.
  // 100 each makes it 3200 all, and only the fourth match, 3300 to 3200, ends the game. The wait
  // at the end of the script leaves time for the upload before the app stops.
  Fixture f;
  ServiceApi api(f.service.Client());
  std::string token = SignUpAna(api);
  auto run = f.Run(std::string(kCloseBannersThenChoose) + kSignInAsAnaThenChoose +
                   SetUpPairs("Buraco", "Target", 0) + "expect Buraco: 1 · até 3000\n" +
                   PlayMatch(1500, 1200, "CONFIRMAR PARTIDA") + PlayMatch(1600, 1900, "CONFIRMAR PARTIDA") +
                   "expect Total: 3100\n" + PlayMatch(100, 100, "CONFIRMAR PARTIDA") +
                   "expect Buraco: 4 · até 3000\n" + PlayMatch(100, 0, "FinishGame") +
                   "waitfor ganharam 5\nexpect Ana e Bia\nexpect 3300 pontos\nwait 2\n");
  EXPECT_EQ(run.status, 0) << run.err;
  auto games = api.ListGames(token);
  ASSERT_EQ(games.status, 200) << games.text;
  ASSERT_EQ(games.json["gamblings"].size(), 1u);
  // The list supplies the id; the type and the matches are read from the game fetched by that id.
  auto game = api.FetchGame(token, games.json["gamblings"][0]["id"].get<std::string>());
  ASSERT_EQ(game.status, 200) << game.text;
  EXPECT_EQ(game.json["gambling"]["type"], "running");
  EXPECT_EQ(game.json["gambling"]["matches"].size(), 4u);
}

// Both runs use the same data folder. The second does not close anything and must reach the start
// screen by itself; the log line shows that a banner was skipped because it had been seen, not
// because none was there.
TEST(EndToEnd, BannersShowOncePerWindow) {
  Fixture f;
  auto first = f.Run(std::string(kCloseBannersThenChoose) + "waitfor Começar 10\n");
  EXPECT_EQ(first.status, 0) << first.err;
  auto second = f.Run("waitfor Começar 20\nexpect Começar\n");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("Notification already viewed."), std::string::npos) << second.err;
}

TEST(EndToEnd, TheGuidedTourShootsEveryStep) {
  Fixture f;
  auto shots = f.appData.Path() / "tour";
  auto run = test_support::RunApp(
      {.dataDir = f.appData.Path(), .serviceUrl = f.base, .extraArgs = {"--tour", shots.string()}});
  EXPECT_EQ(run.status, 0) << run.err;
  int pictures = 0;
  // Only pictures above 10000 bytes count, so an almost empty file is not taken for a step. The 22
  // has to change together with the number of pictures the tour takes.
  for (const auto& entry : std::filesystem::directory_iterator(shots))
    if (entry.path().extension() == ".png" && entry.file_size() > 10000) ++pictures;
  EXPECT_EQ(pictures, 22);
}

// The confirmed match is corrected from 700 and 100 to 50 and 900 in the score sheet, then 33 is
// typed in the open match and undone. The correction is looked for in the saved game, the undone
// entry in the journal.
TEST(EndToEnd, ACorrectedMatchIsSavedAndUndoRevertsTheOpenMatch) {
  Fixture f;
  auto run = f.Run(std::string(kCloseBannersThenChoose) + kToChooser + SetUpPairs("Buraco", "Pontos corridos", 2) +
                   PlayMatch(700, 100, "CONFIRMAR PARTIDA") +
                   "tap Placar\nwait 0.3\ntap SheetMatch1\nwait 0.3\ntype EditPoints0 50\ntype EditPoints1 900\n"
                   "tap Salvar\nwait 0.3\nexpect 900\ntap Fechar\nwait 0.3\nexpect Buraco: 2 de 3\n"
                   "type Points0 33\nwait 0.2\ntap Desfazer\nwait 0.2\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  auto saved = Vessora::Tallykeep::V2::LoadGameState(f.appData.Path() / "GameState.dat");
  ASSERT_TRUE(saved);
  // Only the confirmed match is in the saved game; the points of the open one are read from the
  // journal below.
  ASSERT_EQ(saved->CurrentGambling().Matches().size(), 1u);
  EXPECT_EQ(saved->CurrentGambling().Matches()[0]->Scores()[0]->Points(), 50);
  EXPECT_EQ(saved->CurrentGambling().Matches()[0]->Scores()[1]->Points(), 900);
  std::ifstream journal(f.appData.Path() / "GameState.journal");
  std::string text{std::istreambuf_iterator<char>(journal), {}};
  EXPECT_NE(text.find("P 0 33\n"), std::string::npos) << text;
  EXPECT_NE(text.find("U\n"), std::string::npos) << text;
  // The last record for the first group must be back at 0. The six characters include the line
  // break, so a longer number cannot pass as 0.
  EXPECT_EQ(text.substr(text.rfind("P 0 "), 6), "P 0 0\n") << text;
}

// The kill comes in the second match, after typing 350 and holding a plus button. Only the typed
// 350 is expected back, as the points added by holding are not checked.
TEST(EndToEnd, AnAppKilledMidMatchGivesTheOpenMatchsPointsBack) {
  Fixture f;
  auto shot = f.appData.Path() / "points-in.png";
  auto killed = f.Run(std::string(kCloseBannersThenChoose) + kToChooser + SetUpPairs("Buraco", "Pontos corridos", 2) +
                          PlayMatch(700, 100, "CONFIRMAR PARTIDA") + "type Points0 350\nhold Plus1 1.5\nwait 0.2\nscreenshot " +
                          shot.string() + "\nwait 600\n",
                      shot);
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  auto resumed = f.Run(std::string(kToChooser).substr(0, std::string(kToChooser).find("waitfor Escolha")) +
                       "waitfor Buraco 5\nwait 0.3\ntap Confirm\nwaitfor Buraco: 2 de 3 5\nexpect 350\nquit\n");
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  // Restoring the points must not make the app log anything that mentions the journal.
  EXPECT_EQ(resumed.err.find("journal"), std::string::npos) << resumed.err;
}
