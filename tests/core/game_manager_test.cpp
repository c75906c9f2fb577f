/*
 * Tests the one long-lived GameManager: that it survives screen changes, refuses a duplicate,
 * sends analytics events and shares links. The test app's backend steps frames by hand, and a
 * frame or two is run wherever a test depends on work the engine does between calls. Log captures
 * are opened either before start-up, to see its lines, or after it, to leave them out. The
 * analytics case talks to a local server, so both the HTTP client and the app have to be driven
 * while it waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/analytics_tracker.h"
#include "core/app_core.h"
#include "core/app_config.h"
#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

using namespace Vessora::Tallykeep::V2;
using platform::Object;

namespace {

void Empty(Object&) {}

// A screen that draws nothing and whose design made no core.
void StartOn(test_support::TestApp& app, const char* screen) {
  app.Register(screen, Empty);
  StartAppCore(app.engine());
  app.engine().LoadScreenNow(screen);
}

// Each pass polls the network and runs one frame, so hits that depend on either can move on. A
// timeout returns quietly, which is why the caller asserts the count itself.
void WaitForHits(test_support::LocalHttpServer& server, size_t count, test_support::TestApp& app) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.Received().size() < count && std::chrono::steady_clock::now() < deadline) {
    platform::HttpClient::Shared().Poll(5);
    app.backend.Frame();
  }
}

}  // namespace

TEST(GameManager, TheCoreMadeAtStartIsTheOneInstanceAcrossScreens) {
  test_support::TestApp app;
  app.Register("B", Empty);
  StartOn(app, "A");
  GameManager* first = &GameManager::Instance();
  auto gambling = std::make_shared<Gambling>();
  // An object set on the manager before the screen change; finding the same pointer afterwards
  // shows that its state survived, not just its address.
  first->SetCurrentGambling(gambling);
  app.engine().LoadScreen("B");
  app.backend.Frames(2);
  // Calling the start function again must hand back the existing core instead of building another.
  EXPECT_EQ(&StartAppCore(app.engine()), first);
  EXPECT_EQ(&GameManager::Instance(), first);
  EXPECT_EQ(GameManager::Instance().CurrentGambling(), gambling);
  int managers = 0, trackers = 0;
  // Walks all the roots, so a second copy left anywhere in the scene would raise the count above
  // 1.
  app.engine().ForEachRoot([&](Object& root) {
    managers += int(root.GetComponentsInChildren<GameManager>().size());
    trackers += int(root.GetComponentsInChildren<AnalyticsTracker>().size());
  });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(trackers, 1);
}

TEST(GameManager, ASecondCoreIsAnErrorAndNeverStarts) {
  test_support::TestApp app;
  // Opened before the core starts, so the first manager's own start line is captured and the count
  // below can be exactly 1.
  platform::LogCapture log;
  app.Register("Copy", [](Object& root) { root.AddChild("GameManager").AddComponent<GameManager>(); });
  StartAppCore(app.engine());
  GameManager* first = &GameManager::Instance();
  app.engine().LoadScreenNow("Copy");
  // Gives the duplicate a frame in which it would start if it were allowed to.
  app.backend.Frame();
  EXPECT_EQ(&GameManager::Instance(), first);
  EXPECT_TRUE(log.ContainsError("a second GameManager"));
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const auto& line) { return line.text.find("FB.Init() called") != std::string::npos; }),
            1);
}

TEST(GameManager, SendsEachAnalyticsEventWithItsLabelOnlyWhenGiven) {
  test_support::LocalHttpServer server;
  server.Server().Post("/collect", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  test_support::TestApp app;
  AppConfig::Override("AnalyticsCollectUrl", server.Url("/collect"));
  StartOn(app, "A");
  // The three events cover the three kinds of label: absent, present but empty, and filled.
  GameManager::Instance().LogEventGA("No Jogo", "Voltar ao Jogo", std::nullopt);
  GameManager::Instance().LogEventGA("Menu", "Clique", "");
  GameManager::Instance().LogEventGA("Escolha de Jogos", "Escolheu", "Mau-Mau");
  WaitForHits(server, 3, app);
  AppConfig::Override("AnalyticsCollectUrl", "");
  auto received = server.Received();
  ASSERT_EQ(received.size(), 3u);
  // Hits travel side by side: find each by its category.
  auto hit = [&](const std::string& category) {
    // A category that never arrived gives a blank request instead of a failure here, so the checks
    // on its body have to catch it.
    for (const auto& r : received)
      if (r.body.find("ec=" + category) != std::string::npos) return r;
    return test_support::ReceivedRequest{};
  };
  // Spaces travel as plus signs in the body, so "No Jogo" is looked up as "No+Jogo".
  std::vector<test_support::ReceivedRequest> hits{hit("No+Jogo"), hit("Menu"), hit("Escolha+de+Jogos")};
  // This alone would also pass on a blank request; the next two checks prove that the hit was
  // really found.
  EXPECT_EQ(hits[0].body.find("el="), std::string::npos);
  EXPECT_NE(hits[0].body.find("t=event"), std::string::npos) << hits[0].body;
  EXPECT_NE(hits[0].body.find("ea=Voltar"), std::string::npos) << hits[0].body;
  const std::string& empty = hits[1].body;
  auto el = empty.find("el=");
  // Must stop the test on failure, because the next line does arithmetic on the position.
  ASSERT_NE(el, std::string::npos) << empty;
  // An empty value either ends the body or is followed at once by the next field, as in
  // "el=&t=event".
  EXPECT_TRUE(el + 3 == empty.size() || empty[el + 3] == '&') << empty;
  EXPECT_NE(hits[2].body.find("el=Mau-Mau"), std::string::npos) << hits[2].body;
}

TEST(GameManager, WithoutAnAnalyticsObjectEventsAreDroppedSilently) {
  test_support::TestApp app;
  // Puts in place a core with a manager but no tracker, before StartOn asks for one.
  app.engine().InstantiateKept([](Object& root) { root.AddChild("GameManager").AddComponent<GameManager>(); }, "Core");
  StartOn(app, "A");
  app.backend.Frame();
  // Capture begins after start-up, so the only lines it could hold come from the event below.
  platform::LogCapture log;
  GameManager::Instance().LogEventGA("Menu", "Clique", "Faça Login");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GameManager, StartUpInitialisesTheSocialClientAndSharingNeedsAbsoluteAddresses) {
  test_support::TestApp app;
  platform::LogCapture log;
  StartOn(app, "A");
  app.backend.Frame();
  EXPECT_TRUE(log.Contains("OnInitCompleteCalled IsLoggedIn='False' IsInitialized='True'"));
  GameManager::Instance().Share("Tallykeep - Vessora Play", "ANA 3 vitórias");
  ASSERT_EQ(app.backend.GetDevice().openedUrls.size(), 1u);
  // Changed before the second manager is built, since that one is meant to pick up the bad
  // address.
  AppConfig::Override("GooglePlayUrl", "not an address");
  app.engine().LoadScreen("A");
  app.backend.Frame();
  GameManager other;  // reads the settings as a new core would
  EXPECT_THROW(other.Share("t", "d"), std::invalid_argument);
  AppConfig::Override("GooglePlayUrl", "https://play.google.com/store/apps/details?id=br.com.vessora.tallykeep");
}
