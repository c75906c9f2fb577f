// The programs' own options, and what the app writes to its log at each level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "service_api.h"
#include "service_process.h"
#include "support/app_process.h"
#include "version.h"

namespace {

using tk::service::testing::ServiceApi;
using tk::service::testing::ServiceProcess;
using tk::service::testing::TempDir;

struct OptionCase {
  const char* name;
  const char* program;
  const char* option;
  int status;
  std::string out;  // the start of what is printed on stdout
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.program << " " << c.option; }

class ProgramOption : public testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOption, AnswersAndStops) {
  const OptionCase& c = GetParam();
  auto run = test_support::RunProgram({c.program, c.option});
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
  if (c.status != 0) EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, ProgramOption,
    testing::Values(OptionCase{"AppHelp", TK_APP_EXE, "--help", 0, "usage: tallykeep [--data-dir DIR]"},
                    OptionCase{"AppVersion", TK_APP_EXE, "--version", 0,
                               std::string("tallykeep ") + build_info::kVersion + "\n"},
                    OptionCase{"AppUnknown", TK_APP_EXE, "--colour", 2, ""},
                    OptionCase{"ServiceHelp", TK_SERVICE_EXE, "--help", 0, "usage: tallykeep-service"},
                    OptionCase{"ServiceVersion", TK_SERVICE_EXE, "--version", 0,
                               std::string("tallykeep-service ") + build_info::kVersion + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Signs in through the login screen, then opens the profile (which fetches the profile and the
// history) and comes back, so the replies that carry the user's data all arrive.
const char* const kSignInAndBrowse =
    "waitfor Novidades 20\nwait 1\ntap Fechar\nwaitfor Começar 10\nwait 0.3\ntap Menu\nwait 0.7\ntap Faça Login\n"
    "waitfor Login 5\ntype Email ana.souza@exemplo.com.br\ntype Password segredo1\ntap ENTRAR\nwaitfor Bem vindo 10\n"
    "wait 0.3\ntap Confirm\nwaitfor Escolha um jogo 5\nwait 0.5\ntap Menu\nwait 0.7\ntap Ver meu Perfil\n"
    "waitfor Perfil 10\nwait 1\n";

std::string StoredToken(const std::filesystem::path& dataDir) {
  std::ifstream file(dataDir / "settings.json");
  auto settings = nlohmann::json::parse(file, nullptr, false);
  return settings.is_object() && settings.contains("UserToken") ? settings["UserToken"].get<std::string>() : "";
}

TEST(AppLog, InfoNamesNoUserAndVerboseAddsTheRepliesWithoutTheToken) {
  TempDir serviceData;
  ServiceProcess service(serviceData.Path());
  std::string base = "http://127.0.0.1:" + std::to_string(service.Port());
  tk::service::testing::Account account;
  account.name = "Ana Souza";
  account.email = "ana.souza@exemplo.com.br";
  ServiceApi(service.Client()).SignUp(account);

  for (bool verbose : {false, true}) {
    TempDir appData;
    std::vector<std::string> extra;
    if (verbose) extra.push_back("--verbose");
    auto run = test_support::RunApp(
        {.dataDir = appData.Path(), .serviceUrl = base, .script = kSignInAndBrowse, .extraArgs = extra});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string token = StoredToken(appData.Path());
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(run.err.find(token), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("segredo1"), std::string::npos) << run.err;
    if (verbose) {
      // The replies that carry the user's data did arrive: at info they were left out.
      EXPECT_NE(run.err.find("[debug] Profile Response: "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("ana.souza@exemplo.com.br"), std::string::npos) << run.err;
      continue;
    }
    for (const char* personal : {"ana.souza", "Souza", "exemplo.com.br"})
      EXPECT_EQ(run.err.find(personal), std::string::npos) << personal << " in:\n" << run.err;
    EXPECT_EQ(run.err.find("[debug]"), std::string::npos) << run.err;
  }
}

}  // namespace

namespace {

// A game of Buraco in pairs over two matches with the first confirmed: a saved game is left.
const char* const kSaveAGame =
    "waitfor Começar 20\nwait 0.5\ntap Começar\nwaitfor Escolha um jogo 5\ntap Buraco\nwaitfor Modo de jogo 5\n"
    "tap Pontos corridos\ntap RunningPlus\ntap Próximo\nwaitfor Jogadores 5\ntype \"Nome 1.1\" Ana\ntype \"Nome 1.2\" Bia\ntype \"Nome 2.1\" Caio\n"
    "type \"Nome 2.2\" Duda\ntap Começar\nwait 0.5\ntype Points0 100\ntype Points1 20\nwait 1\ntap ENCERRAR PARTIDA\nwait 0.3\n"
    "tap CONFIRMAR PARTIDA\nwait 0.5\nquit\n";

std::filesystem::path WriteScript(const std::filesystem::path& folder, const std::string& text) {
  auto path = folder / "script.txt";
  std::ofstream(path) << text;
  return path;
}

}  // namespace

// Started without --data-dir, the app uses the user's data folder, and a game saved where an
// earlier version kept its data is moved in and offered.
TEST(AppDataFolder, TheDefaultFolderTakesInTheEarlierVersionsSavedGame) {
  TempDir home;
  auto earlier = home.Path() / "Vessora" / "Tallykeep";
  auto saved = test_support::RunApp({.dataDir = earlier, .script = kSaveAGame});
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_TRUE(std::filesystem::exists(earlier / "GameState.dat"));

  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  // Continuing the offered game opens its second match.
  auto script = WriteScript(home.Path(), "waitfor Começar 20\nwait 0.5\ntap Começar\nwaitfor Buraco 5\nwait 0.3\n"
                                         "tap Confirm\nwaitfor Buraco: 2 de 2 5\nexpect ANA\nquit\n");
  auto resumed = test_support::RunProgram({TK_APP_EXE, "--headless", "--script", script.string()});
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_FALSE(std::filesystem::exists(earlier / "GameState.dat"));
  EXPECT_TRUE(std::filesystem::exists(home.Path() / "tallykeep" / "analytics-client-id"));
}

TEST(AppAssets, AFolderWithoutTheAssetsIsRefusedWithAClearMessage) {
  TempDir empty;
  auto run = test_support::RunProgram(
      {TK_APP_EXE, "--assets", (empty.Path() / "missing").string(), "--headless", "--script", "-"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--assets DIR"), std::string::npos) << run.err;
}
