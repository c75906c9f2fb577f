/*
 * Drives the analytics client against a local HTTP server and a throwaway folder. LogEvent only
 * starts a request, so tests call PollUntilIdle before they look at what the server received or
 * what was logged. Without an address the events go to the log instead. The client id is kept in a
 * file, and the later tests follow it through reuse, damage and a path that can't be written.
 */
#include "platform/services/analytics_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/core/log.h"
#include "support/local_http_server.h"

namespace platform {
namespace {

using test_support::LocalHttpServer;
namespace fs = std::filesystem;

class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is only named here, not created, so the client has to make the missing folders
    // above its id file. The tick count keeps runs apart.
    folder_ = fs::temp_directory_path() /
              ("tk-analytics-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path IdPath() const { return folder_ / "data" / "analytics-id"; }

  void PollUntilIdle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (http_.Busy()) {
      // A failed ASSERT leaves only this helper, not the calling test, whose later checks still
      // run.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      http_.Poll(50);
    }
  }

  // Outlives the clients, which are locals of each test and hold on to it for their requests.
  HttpClient http_;
  fs::path folder_;
};

TEST_F(Analytics, SendsEachEventAsAMeasurementProtocolForm) {
  LocalHttpServer server;
  server.Server().Post("/collect", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  AnalyticsClient analytics(http_, server.Url("/collect"), "UA-123-1", IdPath());
  const std::string common = "v=1&tid=UA-123-1&cid=" + analytics.ClientId() + "&t=event";

  analytics.LogEvent("Escolha de Jogos", "Escolheu", "Mau-Mau");
  // No label leaves out the el field, while the empty label of the next event sends "el=" with
  // nothing after it.
  analytics.LogEvent("No Jogo", "Voltar ao Jogo", std::nullopt);
  analytics.LogEvent("Fim de Jogo", "Começar nova Partida", "");
  PollUntilIdle();

  std::vector<std::string> bodies;
  for (const auto& received : server.Received()) {
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/collect");
    EXPECT_EQ(received.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    bodies.push_back(received.body);
  }
  std::sort(bodies.begin(), bodies.end());  // the three hits travel side by side
  EXPECT_EQ(bodies, (std::vector<std::string>{
                        common + "&ec=Escolha+de+Jogos&ea=Escolheu&el=Mau-Mau",
                        common + "&ec=Fim+de+Jogo&ea=Come%C3%A7ar+nova+Partida&el=",
                        common + "&ec=No+Jogo&ea=Voltar+ao+Jogo",
                    }));
}

TEST_F(Analytics, WithoutAnAddressWritesOneLogLinePerHit) {
  LogCapture log;
  AnalyticsClient analytics(http_, "", "UA-123-1", IdPath());
  analytics.LogEvent("Menu", "Clique", "Faça Login");
  analytics.LogEvent("Cadastre-se", "Entrar com Facebook", std::nullopt);
  EXPECT_FALSE(http_.Busy());
  // The capture starts before the client is built, so the count also shows that building it logs
  // nothing.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Analytics event: category \"Menu\", action \"Clique\", label \"Faça Login\"");
  EXPECT_EQ(log.Lines()[1].text, "Analytics event: category \"Cadastre-se\", action \"Entrar com Facebook\"");
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
}

TEST_F(Analytics, DropsHitsItCannotSendWithAnErrorLine) {
  LocalHttpServer server;
  server.Server().Post("/collect", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  std::string closedUrl;
  {
    LocalHttpServer closed;
    // The server is gone at the end of this block, leaving an address where nobody listens. That
    // covers a failed connection next to the 503 reply.
    closedUrl = closed.Url("/collect");
  }
  for (const std::string& url : {server.Url("/collect"), closedUrl}) {
    LogCapture log;
    AnalyticsClient analytics(http_, url, "UA-123-1", IdPath());
    analytics.LogEvent("Login", "Clicou", "Entrar");
    // Must finish inside the loop, while this round's client and log capture still exist.
    PollUntilIdle();
    EXPECT_TRUE(log.ContainsError("Analytics hit dropped")) << url;
  }
}

TEST_F(Analytics, KeepsOneClientIdPerInstall) {
  // The fixed 4 marks a random UUID, and 8, 9, a or b its variant.
  const std::regex uuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::string first = AnalyticsClient(http_, "", "t", IdPath()).ClientId();
  EXPECT_TRUE(std::regex_match(first, uuidV4)) << first;
  // Owner read and write only, so other accounts can't read the id.
  EXPECT_EQ(std::filesystem::status(IdPath()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(AnalyticsClient(http_, "", "t", IdPath()).ClientId(), first);

  // Text that isn't an id is replaced by a new one, which is saved in turn, as the last check
  // shows.
  std::ofstream(IdPath()) << "not an id";
  std::string replaced = AnalyticsClient(http_, "", "t", IdPath()).ClientId();
  EXPECT_TRUE(std::regex_match(replaced, uuidV4));
  EXPECT_NE(replaced, first);
  EXPECT_EQ(AnalyticsClient(http_, "", "t", IdPath()).ClientId(), replaced);
}

TEST_F(Analytics, AnUnwritableIdFileStillGivesAnId) {
  LogCapture log;
  fs::create_directories(folder_);
  // A plain file stands where the id path needs a folder, so saving fails whatever rights the test
  // runs with.
  std::ofstream(folder_ / "file") << "x";
  AnalyticsClient analytics(http_, "", "t", folder_ / "file" / "id");
  // 32 hex digits and 4 dashes.
  EXPECT_EQ(analytics.ClientId().size(), 36u);
  EXPECT_TRUE(log.ContainsError("Analytics client id could not be saved"));
}

}  // namespace
}  // namespace platform
