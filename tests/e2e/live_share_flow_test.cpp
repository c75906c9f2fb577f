// Sharing a game live from the app executable, headless, against the real service: the
// dialog's QR code reads as the followers' address, and every change reaches the table, also
// across a kill and the saved game continued.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app_fixture.h"
#include "service_api.h"

namespace {

using tk::service::testing::ServiceApi;

// A best of 3 of Truco, Ana against Bia, from the first start.
const char* const kStartGame = R"(waitfor Novidades 20
wait 1
tap Fechar
waitfor Começar 20
wait 0.5
tap Começar
waitfor Escolha um jogo 5
tap Truco
waitfor Modo de jogo 5
tap Melhor de
tap Próximo
waitfor Jogadores 5
type "Nome 1.1" Ana
type "Nome 2.1" Bia
tap Começar
waitfor ANA 5
wait 0.5
)";

// A script piece of its own, so it can be put at different points of a game: the first test shares
// before a point is scored, the second after one confirmed match.
const char* const kShare = R"(tap Ao vivo
waitfor PARAR DE COMPARTILHAR 10
wait 0.5
)";

// Types both scores and closes the match. `button` is the answer the app then asks for: CONFIRMAR
// PARTIDA while the best of 3 goes on, FINALIZAR JOGO once a match gives Ana her second win, as 12
// to 4 and then 12 to 9 does.
std::string Match(int ana, int bia, const std::string& button) {
  return "type Points0 " + std::to_string(ana) + "\ntype Points1 " + std::to_string(bia) +
         "\nwait 1\ntap ENCERRAR PARTIDA\nwait 0.3\ntap " + button + "\nwait 1\n";
}

// Reads the table from the service rather than from the app. after=0 asks from the beginning, so
// the checks on numbering see the first event too.
struct Fixture : e2e_test::AppAgainstService {
  nlohmann::json Events(const std::string& code) {
    return ServiceApi(service.Client()).Get("/live/" + code + "/events.json?after=0").json["events"];
  }
};

// The code of the link the dialog showed, as `dump` printed it.
std::string ShownCode(const std::string& out) {
  // The closing quote ends the match after exactly six characters, so a longer code is not cut
  // down to a wrong one. Without a link the result is empty, which the tests assert against before
  // they use the code.
  std::smatch found;
  return std::regex_search(out, found, std::regex("/mesa/([A-Z0-9]{6})\"")) ? found[1].str() : "";
}

std::string Types(const nlohmann::json& events) {
  std::string types;
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The numbers must run 1, 2, 3 without a gap, so a lost, repeated or misplaced event shows
    // here. This is an EXPECT, so the list of types is still built for the later messages.
    EXPECT_EQ(events[i]["seq"], i + 1) << events[i].dump();
    types += (i ? " " : "") + events[i]["type"].get<std::string>();
  }
  return types;
}

}  // namespace

TEST(LiveShareFlow, TheDialogsQrCodeReadsAsTheLinkAndTheWholeGameArrives) {
  Fixture f;
  const auto shot = f.appData.Path() / "share.png";
  // The screenshot comes before FECHAR because the QR code is on the dialog, and the dump is where
  // ShownCode finds the link.
  auto run = f.Run(std::string(kStartGame) + kShare + "screenshot " + shot.string() + "\nchecklayout\n" +
                   "dump\ntap FECHAR\nwait 0.5\nexpect Ao vivo\nhold Plus0 1\n" + Match(12, 4, "CONFIRMAR PARTIDA") +
                   Match(12, 9, "FINALIZAR JOGO") + "waitfor Ana 5\nwait 2\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string code = ShownCode(run.out);
  ASSERT_FALSE(code.empty()) << run.out;
  const std::string link = f.base + "/mesa/" + code;

  // The picture is decoded only on a machine that has zbarimg; elsewhere the rest of the test
  // still runs.
  if (std::system("command -v zbarimg >/dev/null") == 0) {
    const std::string read = (f.appData.Path() / "read.txt").string();
    ASSERT_EQ(std::system(("zbarimg -q --raw " + shot.string() + " >" + read + " 2>/dev/null").c_str()), 0);
    std::ifstream in(read);
    std::string decoded;
    std::getline(in, decoded);
    EXPECT_EQ(decoded, link);
  }
  const nlohmann::json events = f.Events(code);
  const std::string types = Types(events);
  EXPECT_TRUE(types.starts_with("start points")) << types;
  EXPECT_TRUE(types.ends_with("match end")) << types;
  EXPECT_EQ(events.back()["reason"], "game");
  // A finished game leaves no table to take up again, unlike the killed one in the next test.
  EXPECT_FALSE(std::filesystem::exists(f.appData.Path() / "LiveTable.json"));
}

TEST(LiveShareFlow, AKilledAppTakesUpTheSameTableWithTheSavedGame) {
  Fixture f;
  const auto marker = f.appData.Path() / "killed.png";
  // The screenshot is the last step before the long wait, so the marker file shows that the 5
  // points were typed and given a second to go out.
  auto killed = f.Run(std::string(kStartGame) + Match(12, 4, "CONFIRMAR PARTIDA") + "waitfor BIA 5\n" + kShare +
                          "tap FECHAR\nwait 0.5\ntype Points1 5\nwait 1\nscreenshot " + marker.string() + "\nwait 600\n",
                      marker);
  // A process ended by a signal is reported as 128 plus its number, here 137. Any other status
  // means the script ended by itself and no kill was tested.
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  // What a kill leaves: the table, and the saved game to continue.
  std::ifstream file(f.appData.Path() / "LiveTable.json");
  const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
  const std::string code = table.value("code", ""), key = table.value("owner_key", "");
  ASSERT_FALSE(code.empty());
  ASSERT_FALSE(key.empty());
  // Compared for equality, so one more permission bit fails: the file holds the owner key.
  EXPECT_EQ(std::filesystem::status(f.appData.Path() / "LiveTable.json").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The dialog must offer to stop sharing without a new share being started. The 12 to 3 is then
  // Ana's second win and ends the game.
  auto resumed = f.Run("waitfor Começar 20\nwait 0.5\ntap Começar\nwaitfor Truco 5\nwait 0.3\ntap Confirm\nwaitfor BIA 5\nexpect Ao vivo\ntap Ao vivo\n"
                       "waitfor PARAR DE COMPARTILHAR 5\nwait 0.5\ndump\ntap FECHAR\nwait 0.5\n" + Match(12, 3, "FINALIZAR JOGO") + "wait 2\n");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(ShownCode(resumed.out), code);
  for (const std::string& printed : {killed.out, killed.err, resumed.out, resumed.err})
    EXPECT_EQ(printed.find(key), std::string::npos) << "the owner key is a secret";
  const nlohmann::json events = f.Events(code);
  const std::string types = Types(events);
  // The search begins at 1 to pass over the "start" that opens the list; a second one would mean
  // the continued game was announced anew.
  EXPECT_EQ(types.find("start", 1), std::string::npos) << "one game on one table: " << types;
  EXPECT_TRUE(types.ends_with("match end")) << types;
  int confirmed = 0;
  for (const auto& event : events) confirmed += event["type"] == "match";
  // One match was confirmed before sharing began and one after the kill, so the table must also
  // have been told what was played before it existed.
  EXPECT_EQ(confirmed, 2);
}
