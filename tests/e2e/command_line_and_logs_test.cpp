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
