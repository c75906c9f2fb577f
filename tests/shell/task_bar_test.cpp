/*
 * Tests the task bar and its sidebar: the back and help buttons, the menu entries, sign-in state,
 * the profile request and the upload of kept games. The fixture points the service address at a
 * local server and registers a bar screen plus empty target screens, but leaves starting the app
 * to Load, so that a test can first store settings or change the configuration. From there a test
 * usually opens the sidebar, taps an entry and runs frames for the moves to end. Tests that need
 * server replies wait with RunUntil, because those replies take real time and not just frames.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "core/app_core.h"
#include "core/app_config.h"
#include "core/account_session.h"
#include "history/history_store.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "shell/link_opener.h"
#include "shell/basic_modal.h"
#include "shell_test_support.h"
#include "support/config_override.h"
#include "support/local_http_server.h"

using namespace platform;
using namespace shell_test;

namespace {

class ShellTaskBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the app core starts, so profile requests go to the local server.
    AppConfig::Override("VessoraRequestUrl", server.Url());
    RegisterBarScreen(app, underTaps);
    RegisterEmptyScreens(app, {"Help", "Main", "Authenticate", "SignUp", "User", "Profile", "About", "Preferences"});
  }

  // May run more than once in a test: each call loads the screen again with a new task bar, which
  // reads the settings as they are then.
  void Load() {
    StartAppCore(app.engine());
    app.engine().LoadScreenNow("Bar");
    app.backend.Frames(2);
  }
  // Zero when fully open, kSidebarClosedX when fully closed.
  float SidebarX() { return app.engine().FindByName("Sidebar")->Transform().AnchoredPosition().x; }
  // The dimmer is the image on the task bar object itself.
  Image& Dimmer() { return *app.engine().FindWithTag(kTaskBarTag)->GetComponent<Image>(); }
  void OpenSidebar() {
    ASSERT_TRUE(app.driver.Tap("Menu").ok);
    // Long enough for the sidebar's move of half a second to finish, since SidebarOpened is false
    // until then.
    app.backend.Frames(40);
    ASSERT_TRUE(TaskBarOf(app).SidebarOpened());
  }

  // Declared before the app and therefore destroyed after it, so the server is still there while
  // the app shuts down.
  test_support::LocalHttpServer server;
  test_support::TestApp app;
  LogCapture log;
  int underTaps = 0;
};

TEST_F(ShellTaskBarTest, ReturnActionShowsBackInPlaceOfHelp) {
  Load();
  auto& bar = TaskBarOf(app);
  // Both buttons stay in the tree and are only switched active or inactive, so these pointers hold
  // for the whole test.
  auto* back = app.engine().FindWithTag(kTaskBarTag)->FindChild("Back");
  auto* help = app.engine().FindWithTag(kTaskBarTag)->FindChild("Help");
  EXPECT_FALSE(back->ActiveSelf());
  EXPECT_TRUE(help->ActiveSelf());

  int returns = 0;
  bar.SetOnReturnAction([&returns] { ++returns; });
  // The swap of the buttons is looked at after a frame, not right after the setter.
  app.backend.Frame();
  EXPECT_TRUE(back->ActiveSelf());
  EXPECT_FALSE(help->ActiveSelf());
  ASSERT_TRUE(app.driver.Tap("Back").ok);
  EXPECT_EQ(returns, 1);

  bar.SetOnReturnAction(nullptr);
  app.backend.Frame();
  EXPECT_FALSE(back->ActiveSelf());
  EXPECT_TRUE(help->ActiveSelf());
  bar.Return();  // no action: nothing happens
  EXPECT_EQ(returns, 1);
  ASSERT_TRUE(app.driver.Tap("Help").ok);
  app.backend.Frames(1);
  EXPECT_EQ(app.engine().CurrentScreenName(), "Help");
}

TEST_F(ShellTaskBarTest, TwoTogglesWithinHalfASecondEndOpenAndTheDimmerHoldsTapsUntilClosed) {
  Load();
  EXPECT_EQ(SidebarX(), GameController::kSidebarClosedX);
  ASSERT_TRUE(app.driver.Tap("Menu").ok);
  app.backend.Frames(10);
  EXPECT_FALSE(TaskBarOf(app).SidebarOpened());
  // This tap comes ten frames into the opening move. It does not turn the sidebar round, which
  // still ends open.
  ASSERT_TRUE(app.driver.Tap("Menu").ok);
  app.backend.Frames(40);
  EXPECT_TRUE(TaskBarOf(app).SidebarOpened());
  EXPECT_EQ(SidebarX(), 0);
  EXPECT_NEAR(Dimmer().Alpha(), 0.75f, 0.01f);
  EXPECT_TRUE(Dimmer().CatchesTaps());

  app.driver.PressAt({400, 1240}, 1);  // on the open sidebar, below its entries
  EXPECT_EQ(underTaps, 0);

  // From the fully open state the same button closes.
  auto tap = app.driver.Tap("Menu");
  ASSERT_TRUE(tap.ok) << tap.error;
  app.backend.Frames(5);
  EXPECT_TRUE(TaskBarOf(app).SidebarOpened());  // closing counts as open until the move ends
  EXPECT_TRUE(Dimmer().CatchesTaps());
  app.backend.Frames(35);
  EXPECT_FALSE(TaskBarOf(app).SidebarOpened());
  EXPECT_EQ(SidebarX(), GameController::kSidebarClosedX);
  EXPECT_FLOAT_EQ(Dimmer().Alpha(), 0);
  EXPECT_FALSE(Dimmer().CatchesTaps());
  // With the dimmer clear again, a press on the screen gets to the button beneath.
  app.driver.PressAt({300, 640}, 1);
  EXPECT_EQ(underTaps, 1);
}

TEST_F(ShellTaskBarTest, EscapeClosesTheOpenSidebarThenRunsTheReturnAction) {
  Load();
  int returns = 0;
  TaskBarOf(app).SetOnReturnAction([&returns] { ++returns; });
  OpenSidebar();
  ASSERT_TRUE(app.driver.PressKey(platform::KeyboardHandler::Key::Escape).ok);
  app.backend.Frames(40);
  EXPECT_FALSE(TaskBarOf(app).SidebarOpened());
  // One Escape does one thing: the press that closed the sidebar did not run the return action as
  // well.
  EXPECT_EQ(returns, 0);
  ASSERT_TRUE(app.driver.PressKey(platform::KeyboardHandler::Key::Escape).ok);
  EXPECT_EQ(returns, 1);
}

TEST_F(ShellTaskBarTest, ATapOnTheDimmerClosesTheOpenSidebar) {
  Load();
  OpenSidebar();
  // This point lies beside the open sidebar, on the dimmer; the tap closes the sidebar and goes no
  // further.
  app.driver.PressAt({50, 640}, 1);
  app.backend.Frames(40);
  EXPECT_FALSE(TaskBarOf(app).SidebarOpened());
  EXPECT_EQ(underTaps, 0);
}

TEST_F(ShellTaskBarTest, MenuEntriesLogTheirEventAndOpenTheirPlace) {
  // Each row expects either a screen or a configured link to open, with the other left null.
  struct Case {
    const char* caption;
    bool signedIn;
    const char* event;  // null: none
    const char* screen;
    const char* urlKey;
  } cases[] = {
      {"Faça Login", false, "Faça Login", "Authenticate", nullptr},
      {"Cadastre-se", false, "Cadastre-se", "SignUp", nullptr},
      {"Atualizar Cadastro", true, nullptr, "User", nullptr},
      {"Ver meu Perfil", true, "Ver meu Perfil", "Profile", nullptr},
      {"Sobre o Tallykeep", false, "Sobre o Tallykeep", "About", nullptr},
      {"Configurações", false, nullptr, "Preferences", nullptr},
      {"Jogue com Zelvarin", false, "Jogue com Zelvarin", nullptr, "ZelvarinUrl"},
      {"App Fernhollow", false, "App Fernhollow", nullptr, "AppFernhollowUrl"},
      {"App Quillmere", false, "App Quillmere", nullptr, "AppQuillmereUrl"},
      {"App Stillbrook", true, "App Stillbrook", nullptr, "AppStillbrookUrl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // Clears the token and name of an earlier signed-in row, which would change the entries
    // offered.
    Settings::DeleteAll();
    if (c.signedIn) {
      // Both values are needed: a token without a name does not count as signed in.
      Settings::SetString("UserToken", "t0k");
      Settings::SetString("Name", "Ana");
    }
    Load();
    OpenSidebar();
    // The device keeps the links of all rows, so only the growth by one is checked.
    size_t urlsBefore = app.backend.GetDevice().openedUrls.size();
    // A fresh capture for each row, since the fixture's log would still hold the menu events of
    // earlier rows.
    LogCapture entryLog;
    ASSERT_TRUE(app.driver.Tap(c.caption).ok);
    app.backend.Frames(1);
    if (c.event)
      EXPECT_TRUE(entryLog.Contains(std::string("category \"Menu\", action \"Clique\", label \"") + c.event + "\""));
    else
      EXPECT_FALSE(entryLog.Contains("category \"Menu\""));
    if (c.screen) EXPECT_EQ(app.engine().CurrentScreenName(), c.screen);
    if (c.urlKey) {
      ASSERT_EQ(app.backend.GetDevice().openedUrls.size(), urlsBefore + 1);
      EXPECT_EQ(app.backend.GetDevice().openedUrls.back(), AppConfig::Get(c.urlKey));
    }
  }
}

TEST_F(ShellTaskBarTest, ShareAppIsOfferedOnlyWithARealAppId) {
  Load();
  OpenSidebar();
  EXPECT_FALSE(app.driver.FindControl("Compartilhar App")) << "the configured id is a placeholder";
  // Shows that the menu is open and filled, so the missing share entry is not down to a closed
  // sidebar.
  EXPECT_TRUE(app.driver.FindControl("App Fernhollow"));
}

TEST_F(ShellTaskBarTest, ALinkTheSystemCannotOpenIsToldInPortuguese) {
  app.backend.GetDevice().openFails = true;
  Load();
  OpenSidebar();
  ASSERT_TRUE(app.driver.Tap("Jogue com Zelvarin").ok);
  app.backend.Frames(20);
  // The attempt is recorded even though the device reports failure.
  EXPECT_EQ(app.backend.GetDevice().openedUrls.size(), 1u);
  EXPECT_TRUE(app.driver.LabelShows(kLinkCannotOpen));
}

TEST_F(ShellTaskBarTest, ShareAppOpensTheShareDialogForTheStorePage) {
  // Set before Load, because this id decides whether the share entry is offered.
  test_support::ConfigOverride appId("FacebookAppId", test_support::kRealSocialAppId);
  Load();
  OpenSidebar();
  ASSERT_TRUE(app.driver.Tap("Compartilhar App").ok);
  EXPECT_TRUE(log.Contains("label \"Compartilhar App\""));
  ASSERT_EQ(app.backend.GetDevice().openedUrls.size(), 1u);
  const std::string& url = app.backend.GetDevice().openedUrls[0];
  // Looks for the encoded pair inside the address, so the order of the parameters does not matter.
  EXPECT_NE(url.find(FormEncode({{"link", AppConfig::Get("GooglePlayUrl")}})), std::string::npos) << url;
  EXPECT_NE(url.find(FormEncode({{"picture", AppConfig::Get("LogoUrl")}})), std::string::npos) << url;
}

TEST_F(ShellTaskBarTest, SignOutClearsEveryStoredSettingAndKeepsTheSidebarOpen) {
  Settings::SetString("UserToken", "t0k");
  Settings::SetString("Name", "Ana");
  // These two do not describe the account; they show that signing out clears the other settings
  // too.
  Settings::SetString("StartDate", "2026-12-01");
  Settings::SetInt("CurrentTime", 3);
  Load();
  EXPECT_TRUE(TaskBarOf(app).IsLogged());
  EXPECT_EQ(TaskBarOf(app).Name(), "Olá, Ana");
  OpenSidebar();
  ASSERT_TRUE(app.driver.Tap("Sair da conta").ok);
  app.backend.Frames(40);
  for (const char* key : {"UserToken", "Name", "StartDate", "CurrentTime"}) EXPECT_FALSE(Settings::HasKey(key)) << key;
  EXPECT_FALSE(TaskBarOf(app).IsLogged());
  // The open sidebar changes to its signed-out entries without the screen being loaded again.
  EXPECT_TRUE(app.driver.LabelShows("Faça Login"));
  EXPECT_FALSE(app.driver.LabelShows("Olá, Ana"));
  EXPECT_TRUE(TaskBarOf(app).SidebarOpened());
  EXPECT_EQ(app.engine().CurrentScreenName(), "Bar");
}

TEST_F(ShellTaskBarTest, WithoutATokenNoProfileIsRequestedAndTheHeaderIsSignedOut) {
  // A name alone is not enough to be signed in.
  Settings::SetString("Name", "Ana");
  Load();
  app.backend.Frames(10);
  EXPECT_TRUE(server.Received().empty());
  EXPECT_FALSE(TaskBarOf(app).IsLogged());
}

TEST(ShellTaskBarProfile, ReplyRefreshesTheHeader) {
  // Status 200 and 201 count as replies, 202 and 404 as errors. A handled reply may still bring no
  // name: with a text in place of the user object nothing is stored and the header stays signed
  // out. A name that is a number is stored as an empty text, and because the key then exists the
  // user counts as signed in, with the greeting "Olá, " and nothing after it.
  struct Case {
    const char* name;
    int status;
    const char* body;
    bool handled;                     // "Profile Response" logged
    std::optional<std::string> name_;  // stored "Name" afterwards; nullopt: none
    bool logged;
  } cases[] = {
      {"ok", 200, R"({"user":{"name":"Ana Lúcia 🃏","email":"ana@x.br","gender":"F"}})", true, "Ana Lúcia 🃏", true},
      {"created counts", 201, R"({"user":{"name":"Bia","email":"b@x.br","gender":"F"}})", true, "Bia", true},
      {"202 is an error", 202, R"({"user":{"name":"Caio"}})", false, std::nullopt, false},
      {"not found", 404, "missing", false, std::nullopt, false},
      {"name not text", 200, R"({"user":{"name":42,"email":"d@x.br"}})", true, "", true},
      {"user not object", 200, R"({"user":"Duda"})", true, std::nullopt, false},
      {"not json", 200, "<html>", true, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and app for each case keep the request count below at exactly one.
    test_support::LocalHttpServer profile;
    profile.Server().Get("/profile.json", [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/json");
    });
    test_support::TestApp app;
    int underTaps = 0;
    RegisterBarScreen(app, underTaps);
    AppConfig::Override("VessoraRequestUrl", profile.Url());
    Settings::SetString("UserToken", "t0k");
    LogCapture caseLog;
    StartAppCore(app.engine());
    app.engine().LoadScreenNow("Bar");
    app.backend.Frames(1);
    EXPECT_FALSE(TaskBarOf(app).IsLogged());  // token but no name yet
    // Waits for either outcome: a handled reply logs its body after "Profile Response: ", a
    // refused one logs the body as an error.
    ASSERT_TRUE(RunUntil(app, [&] {
      return caseLog.Contains("Profile Response: ") || caseLog.ContainsError(c.body);
    }));
    EXPECT_EQ(caseLog.Contains(std::string("Profile Response: ") + c.body), c.handled);
    EXPECT_EQ(caseLog.ContainsError(c.body), !c.handled);
    EXPECT_EQ(Settings::HasKey("Name"), c.name_.has_value());
    if (c.name_) EXPECT_EQ(Settings::GetString("Name"), *c.name_);
    EXPECT_EQ(TaskBarOf(app).IsLogged(), c.logged);
    if (c.logged) EXPECT_EQ(TaskBarOf(app).Name(), "Olá, " + *c.name_);

    auto received = profile.Received();
    // One load of the screen sends one profile request, with the token in a header.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].target, "/profile.json");
    EXPECT_EQ(received[0].headers.find("UserToken")->second, "t0k");
    EXPECT_EQ(received[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  }
}

TEST_F(ShellTaskBarTest, ANetworkFailureIsAnErrorLineAndTheHeaderStays) {
  // Replaces the local server's address with a port where no server is expected to listen, so the
  // request fails without any reply.
  AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:1");
  Settings::SetString("UserToken", "t0k");
  Settings::SetString("Name", "Ana");
  Load();
  // The failure arrives some frames later, so the test runs on until the newest log line is an
  // error.
  ASSERT_TRUE(RunUntil(app, [&] { return !log.Lines().empty() && log.Lines().back().level == LogLevel::Error; }));
  EXPECT_TRUE(TaskBarOf(app).IsLogged());
  EXPECT_EQ(TaskBarOf(app).Name(), "Olá, Ana");
  // The error line must not give away the user's token.
  EXPECT_FALSE(log.Contains("t0k"));
}

}  // namespace

TEST(ShellTaskBarProfile, AServiceThatCannotAnswerIsToldOnceUntilAFetchSucceeds) {
  // Atomic because the server's handler reads it on another thread while the test changes it
  // between steps.
  std::atomic<int> status{200};
  test_support::LocalHttpServer profile;
  profile.Server().Get("/profile.json", [&status](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(R"({"user":{"name":"Ana"}})", "application/json");
  });
  test_support::TestApp app;
  int underTaps = 0;
  RegisterBarScreen(app, underTaps);
  AppConfig::Override("VessoraRequestUrl", profile.Url());
  Settings::SetString("UserToken", "t0k");
  StartAppCore(app.engine());
  // The notice may not exist yet or may exist hidden; only one that blocks input counts as shown.
  auto noticeShown = [&] {
    auto* notice = app.engine().FindByName("ServiceNotice");
    return notice && notice->GetComponent<PanelGroup>()->BlocksInput();
  };
  // Each step loads the screen anew (a new task bar) and waits for its profile reply.
  struct Step {
    int status;
    bool told;
  } steps[] = {{200, false}, {500, true}, {503, false}, {200, false}, {502, true}};
  size_t replies = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.status);
    // Changed before the load, which sends the request that this status answers.
    status = step.status;
    // The task bar is new at each step, so the memory of having told the user must live outside
    // it.
    app.engine().LoadScreenNow("Bar");
    // A request is counted when it reaches the server, which is before its reply is handled;
    // waiting for the client to be idle covers the rest.
    ASSERT_TRUE(RunUntil(app, [&] { return profile.Received().size() > replies && !HttpClient::Shared().Busy(); }));
    ++replies;
    // Gives the notice time to appear before it is looked for.
    app.backend.Frames(12);
    EXPECT_EQ(noticeShown(), step.told);
    if (step.told) {
      auto& notice = *app.engine().FindByName("ServiceNotice")->GetComponent<BasicModal>();
      EXPECT_EQ(notice.Title(), "Atenção");
      EXPECT_EQ(notice.Description(), "Não foi possível falar com o serviço. Verifique a conexão e tente de novo.");
    }
  }
}

TEST_F(ShellTaskBarTest, GamesKeptWhileSignedOutAreOfferedAndWaitForTheAccountThatQueuedThem) {
  FinishedGame kept;
  kept.game = "truco";
  kept.record = "{}";
  // Stored before anyone signs in. The same game is added twice and counts as two.
  ASSERT_TRUE(HistoryStore::Shared()->Add(kept));
  ASSERT_TRUE(HistoryStore::Shared()->Add(kept));
  Load();
  OpenSidebar();
  EXPECT_FALSE(app.driver.LabelShows("Enviar 2 partidas"));  // signed out: nothing to offer

  ASSERT_TRUE(AccountSession::SignIn("t0k", {.name = "Ana", .email = "ana@exemplo.com.br"}));
  // The new task bar picks up the account just signed in and now offers the two games.
  Load();
  OpenSidebar();
  ASSERT_TRUE(app.driver.LabelShows("Enviar 2 partidas"));
  ASSERT_TRUE(app.driver.Tap("Enviar 2 partidas").ok);
  app.backend.Frame();
  // The tap moves both games to waiting, and the entry's caption changes from an offer to a
  // status.
  EXPECT_EQ(HistoryStore::Shared()->CountIn(UploadState::Waiting), 2);
  EXPECT_TRUE(app.driver.LabelShows("2 partidas aguardando envio"));

  // Signed out, the games still wait for Ana; another account is not offered them.
  ASSERT_TRUE(app.driver.Tap("Sair da conta").ok);
  app.backend.Frames(2);
  // Signing out clears the stored settings but leaves the history store alone.
  EXPECT_EQ(HistoryStore::Shared()->CountIn(UploadState::Waiting), 2);
  EXPECT_FALSE(app.driver.LabelShows("2 partidas aguardando envio"));
  // A different account: games queued by the first one are neither offered to it nor shown as
  // waiting.
  ASSERT_TRUE(AccountSession::SignIn("t0k2", {.name = "Bia", .email = "bia@exemplo.com.br"}));
  Load();
  OpenSidebar();
  EXPECT_FALSE(app.driver.LabelShows("Enviar 2 partidas"));
  EXPECT_FALSE(app.driver.LabelShows("2 partidas aguardando envio"));
}
