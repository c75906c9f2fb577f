// The app executable, from its first screen, reports every analytics event of a user's way
// through it to a recording collector, with one client id across runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "service_process.h"
#include "support/app_process.h"
#include "support/config_override.h"
#include "support/local_http_server.h"

namespace {

using tk::service::testing::ServiceProcess;
using tk::service::testing::TempDir;

// Hits are ordered and matched by category, action and label alone. The client id stays out of the
// comparison, so the expected hits below, which carry no id, still match those received; the id is
// checked on its own at the end of the test.
struct Hit {
  std::string category, action;
  std::optional<std::string> label;
  std::string clientId;
  bool operator<(const Hit& other) const {
    // An empty optional sorts before every label, so an event sent without a label differs from
    // one sent with an empty label.
    return std::tie(category, action, label) < std::tie(other.category, other.action, other.label);
  }
};

// Stands in for the analytics service: the handler appends to the list while the app runs, and the
// test reads it between and after the runs. The mutex guards the list on both sides, as the
// handler does not run on the test's thread.
class Collector {
 public:
  Collector() {
    server_.Server().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Hit hit{req.get_param_value("ec"), req.get_param_value("ea"), std::nullopt, req.get_param_value("cid")};
      // get_param_value gives an empty string for a parameter that is absent, so only has_param
      // can tell a missing label from an empty one.
      if (req.has_param("el")) hit.label = req.get_param_value("el");
      // Hits of another type are answered with 200 as well but not kept, so they do not count
      // towards the totals checked below.
      if (req.get_param_value("t") == "event") hits_.push_back(std::move(hit));
      res.status = 200;
    });
  }
  std::string Url() const { return server_.Url("/collect"); }
  // Returns a copy made under the lock, so a list taken after the first run does not grow during
  // the second.
  std::vector<Hit> Hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
  }

 private:
  test_support::LocalHttpServer server_;
  mutable std::mutex mutex_;
  std::vector<Hit> hits_;
};

// The start screen after the banners, then the chooser.
const char* const kFromFirstScreenToChooser = R"(waitfor Novidades 20
wait 1
tap Fechar
waitfor Começar 10
wait 0.5
tap Começar
waitfor Escolha um jogo 5
)";

// A Buraco game in two pairs, its rules looked at, one match confirmed (and so saved).
const char* const kStartBuracoAndSaveAMatch = R"(tap Buraco
waitfor Modo de jogo 5
tap Pontos corridos
tap RunningPlus
tap Próximo
waitfor Jogadores 5
type "Nome 1.1" Ana
type "Nome 1.2" Bia
type "Nome 2.1" Caio
type "Nome 2.2" Duda
tap Começar
wait 0.5
tap Rules
wait 0.5
tap Back
wait 0.5
type Points0 700
type Points1 100
wait 1
tap ENCERRAR PARTIDA
wait 0.3
tap CONFIRMAR PARTIDA
wait 0.5
waitfor Buraco: 2 de 2 5
)";

// Confirms a dialog that leads to the chooser, and opens the menu there.
const std::string kConfirmToChooserAndOpenMenu = R"(wait 0.3
tap Confirm
waitfor Escolha um jogo 5
wait 0.3
tap Menu
wait 0.7
)";

// Resumes the saved game, finishes it, shares the result and starts anew; then every menu
// entry, an account made by hand and a sign-in.
const std::string kResumeFinishAndOpenTheMenu = R"(waitfor Começar 20
wait 0.5
tap Começar
waitfor Buraco 5
wait 0.3
tap Confirm
waitfor Buraco: 2 de 2 5
type Points0 900
type Points1 100
wait 1
tap ENCERRAR PARTIDA
wait 0.3
tap FinishGame
waitfor ganharam 5
wait 1
tap COMPARTILHAR
waitfor Imagem salva 5
wait 0.3
tap OK
wait 0.3
tap NOVO JOGO
waitfor Escolha um jogo 5
wait 0.3
tap Menu
wait 0.7
tap Jogue com Zelvarin
tap Compartilhar App
tap App Fernhollow
tap App Quillmere
tap App Stillbrook
tap Sobre o Tallykeep
waitfor Sobre o Tallykeep 5
wait 0.3
tap Menu
wait 0.7
tap Cadastre-se
waitfor Crie sua conta 5
wait 0.3
tap ENTRAR COM FACEBOOK
wait 0.3
tap CADASTRAR COM E-MAIL
waitfor Seu Nome 5
type Name Ana Souza
type Email ana@exemplo.com.br
type Password segredo1
type PasswordConfirm segredo1
tap CADASTRAR
waitfor Bem vindo 10
)" + kConfirmToChooserAndOpenMenu + R"(tap Ver meu Perfil
waitfor Você ainda não tem 10
)" +
    kConfirmToChooserAndOpenMenu + R"(tap Sair da conta
wait 0.5
tap Faça Login
waitfor Entre na sua conta 5
wait 0.3
type Email ana@exemplo.com.br
type Password segredo1
tap ENTRAR
waitfor Bem vindo 10
wait 0.5
)";

}  // namespace

// Two runs share one data folder, one service and one collector: the first leaves a saved game,
// the second resumes it. The collector is never emptied, so the final list holds the hits of both
// runs.
TEST(EndToEnd, EveryAnalyticsEventReachesTheCollectorFromTheFirstScreenWithOneClientId) {
  TempDir serviceData;
  TempDir appData;
  ServiceProcess service{serviceData.Path()};
  Collector collector;
  auto run = [&](const std::string& script) {
    return test_support::RunApp({.dataDir = appData.Path(),
                                 .serviceUrl = "http://127.0.0.1:" + std::to_string(service.Port()),
                                 .script = script,
                                 .extraArgs = {"--set", "AnalyticsCollectUrl=" + collector.Url(), "--set",
                                               std::string("FacebookAppId=") + test_support::kRealSocialAppId}});
  };
  // The shared picture goes to the user's pictures, here a folder of the test's.
  const std::filesystem::path pictures = appData.Path() / "pictures";
  // Has to be set before the runs, since the check for the shared picture looks below this folder.
  // The last argument replaces a value the environment already has.
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  auto first = run(std::string(kFromFirstScreenToChooser) + kStartBuracoAndSaveAMatch);
  ASSERT_EQ(first.status, 0) << first.err;
  // Taken before the second run starts, to tell what the first run sent by itself and which client
  // id it used.
  auto firstHits = collector.Hits();
  auto second = run(kResumeFinishAndOpenTheMenu);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_FALSE(std::filesystem::is_empty(pictures / "Tallykeep")) << "the shared picture";
  auto hits = collector.Hits();

  const std::optional<std::string> none;
  // The id is left empty in these entries, which the comparison ignores. With the 13 here and the
  // 9 menu entries added below, 22 events are expected.
  std::set<Hit> expected = {
      {"Escolha de Jogos", "Escolheu", "Buraco"},
      {"No Jogo", "Iniciou", "Buraco"},
      {"No Jogo", "Viu as Regras", "Buraco"},
      {"No Jogo", "Voltar ao Jogo", none},
      {"No Jogo", "Concluiu", "Buraco"},
      {"Fim de Jogo", "Compartilhar", none},
      {"Fim de Jogo", "Começar nova Partida", none},
      {"Cadastre-se", "Entrar com Facebook", none},
      {"Cadastre-se", "Cadastro Manual", "Iniciou"},
      {"Cadastre-se", "Cadastro Manual", "Terminou"},
      {"Login", "Clicou", "Entrar"},
      {"Login", "Preencheu", "E-mail"},
      {"Login", "Preencheu", "Senha"},
  };
  for (const char* entry : {"Jogue com Zelvarin", "Compartilhar App", "App Fernhollow", "App Quillmere", "App Stillbrook",
                            "Sobre o Tallykeep", "Cadastre-se", "Ver meu Perfil", "Faça Login"})
    expected.insert({"Menu", "Clique", entry});
  // The set folds repeated events into one, so the loop below finds missing events but not
  // repeated ones.
  std::set<Hit> received(hits.begin(), hits.end());
  for (const Hit& want : expected)
    EXPECT_TRUE(received.count(want)) << want.category << " / " << want.action << " / " << want.label.value_or("(none)");
  // Compares the unfolded list: an event sent twice, or one that is not expected, makes 23 hits
  // against 22 and fails here. Signing out is tapped in the script but not listed, so it must send
  // nothing.
  EXPECT_EQ(hits.size(), expected.size());
  // Stops the test when the count is wrong, because front() below needs at least one hit.
  ASSERT_EQ(firstHits.size(), 3u) << "the first run reports the choice, the start and the rules";
  for (const Hit& hit : hits) EXPECT_EQ(hit.clientId, firstHits.front().clientId) << hit.category << " / " << hit.action;
  // Without this, hits that all carried an empty id would pass the comparison above.
  EXPECT_FALSE(firstHits.front().clientId.empty());
}
