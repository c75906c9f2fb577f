/*
 * Drives the sign-in screen against a local HTTP server and checks the dialogs, the stored token,
 * the analytics events and the log. A test sets the reply and status, fills the form, taps the
 * button and then runs frames until a visible label or log line shows that the answer was handled.
 * Failed sign-ins must leave no token stored and keep the user on the same screen. The tests for a
 * slow server and for an address without a service set up their own endpoint.
 */
#include <atomic>
#include <filesystem>
#include <thread>

#include "core/app_config.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "core/web_service.h"
#include "platform/ui/text_field.h"
#include "shell/basic_modal.h"

using namespace Vessora::Tallykeep::V2;
using online_test::AnalyticsEvent;
using online_test::OnlineTest;
using online_test::Sorted;

namespace {

// 64 characters: the 6 of "c0ffee" and 58 times 'a'. The text is distinctive enough to be searched
// for in the log.
const std::string kToken = "c0ffee" + std::string(58, 'a');

// The handler runs on a server thread while the test thread changes what it answers. The reply
// text is therefore guarded by a mutex, and the hold flag and status are atomic.
class OnlineAuthenticateTest : public OnlineTest {
 protected:
  OnlineAuthenticateTest() {
    server.Server().Post("/authenticate.json", [this](const httplib::Request&, httplib::Response& res) {
      // Waits before taking the lock, so SetReply is not blocked while a reply is held. The limit
      // of 500 steps of 10 ms, about 5 seconds, lets the handler finish even if a test stops with
      // hold still set.
      for (int i = 0; i < 500 && hold; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::lock_guard lock(replyMutex);
      res.status = status;
      res.set_content(reply, "application/json");
    });
  }
  void SetReply(std::string body) {
    std::lock_guard lock(replyMutex);
    reply = std::move(body);
  }
  // A fresh sign-in screen with the fields typed (an empty text is left untouched).
  void Fill(const std::string& email, const std::string& password) {
    // The first call in a test finds no screen and goes through the fixture's Open. Later calls
    // load the screen again, so texts typed for the previous case do not mix with the new ones.
    if (app.engine().CurrentScreenName().empty()) {
      Open("Authenticate");
    } else {
      app.engine().LoadScreen("Authenticate");
      app.backend.Frames(2);
    }
    if (!email.empty()) Type("Email", email);
    if (!password.empty()) Type("Password", password);
  }
  // Dereferences the lookup directly, so call it once the AlertModal is on the screen.
  BasicModal& Alert() { return *app.engine().FindByName("AlertModal")->GetComponent<BasicModal>(); }

  std::mutex replyMutex;
  std::string reply;
  // While set, the service holds its reply back (for a few seconds at most).
  std::atomic<bool> hold{false};
  std::atomic<int> status{200};
};

}  // namespace

TEST_F(OnlineAuthenticateTest, RequiredFieldsAreAskedForInOrderWithTheirEvents) {
  struct Case {
    std::string email, password, missing;
    std::vector<AnalyticsEvent> events;
  };
  // Events follow the order of the checks and stop at the first empty field. With no e-mail, a
  // typed password is not reported; with an e-mail and no password, the e-mail is.
  const Case cases[] = {
      {"", "", "E-mail", {{"Login", "Clicou", "Entrar"}}},
      {"", "segredo", "E-mail", {{"Login", "Clicou", "Entrar"}}},
      {"ana@example.com", "", "Senha", {{"Login", "Clicou", "Entrar"}, {"Login", "Preencheu", "E-mail"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email + "/" + c.password);
    Fill(c.email, c.password);
    // Events pile up over the cases, so each case compares just those after this count.
    size_t before = Events().size();
    Tap("ENTRAR");
    ASSERT_TRUE(Shows("Campo obrigatório"));
    EXPECT_EQ(Alert().Description(), "Por favor, preencha o campo <color=black><b>" + c.missing + "</b></color>.");
    FlushEvents(before + c.events.size());
    auto events = Events();
    // Both sides are sorted because the order in which events arrive is not part of the check.
    EXPECT_EQ(Sorted({events.begin() + long(before), events.end()}), Sorted(c.events));
  }
  EXPECT_TRUE(ReceivedAt("/authenticate.json").empty());
}

TEST_F(OnlineAuthenticateTest, ASignInStoresTheTokenGreetsAndOpensMainWithoutLoggingTheToken) {
  SetReply(R"({"message":"Login realizado com sucesso.","user_token":")" + kToken + R"("})");
  // Holding the reply keeps the first request open, so the second tap falls while the form is
  // waiting.
  hold = true;
  platform::LogCapture log;
  Fill(" ", "s3nh@ é");
  Tap("ENTRAR");
  Tap("ENTRAR");  // while the request waits the form takes no input
  app.driver.Wait(0.2);
  hold = false;
  ASSERT_TRUE(Shows("Bem vindo!"));
  EXPECT_EQ(Alert().Description(), "Agora você pode salvar os pontos dos seus jogos.");
  auto sent = ReceivedAt("/authenticate.json");
  // Two taps, one request.
  ASSERT_EQ(sent.size(), 1u);
  // Form encoding of the typed text: a space becomes +, @ becomes %40 and é becomes its two UTF-8
  // bytes, %C3%A9. The e-mail of a single space counts as filled in and is sent without trimming.
  EXPECT_EQ(sent[0].body, "email=+&password=s3nh%40+%C3%A9");
  EXPECT_EQ(sent[0].headers.count("UserToken"), 0u);
  EXPECT_EQ(platform::Settings::GetString(kUserTokenKey), kToken);
  FlushEvents(3);
  EXPECT_EQ(Sorted(Events()),
            Sorted({{"Login", "Clicou", "Entrar"}, {"Login", "Preencheu", "E-mail"}, {"Login", "Preencheu", "Senha"}}));
  app.driver.Wait(0.2);
  Tap("OK");
  ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "Main"; }));
  EXPECT_TRUE(log.Contains("Authenticate Response: "));
  EXPECT_EQ(log.All().find(kToken), std::string::npos) << log.All();
  // The search uses the part of the password before the @, which reads the same in plain and in
  // encoded form, so either would be found.
  EXPECT_EQ(log.All().find("s3nh"), std::string::npos);
}

TEST_F(OnlineAuthenticateTest, AServerTricklingItsReplyLetsTheFormGoAtTheDeadline) {
  test_support::LocalHttpServer trickling;
  trickling.Server().Post("/authenticate.json", test_support::TrickleHandler(200, std::chrono::milliseconds(50)));
  AppConfig::Override("VessoraRequestUrl", trickling.Url(""));
  // Limits the request as a whole. A server that keeps sending small parts would never trip a
  // timeout that starts over with each part.
  platform::HttpClient::Shared().SetLimits({.deadline = std::chrono::milliseconds(800)});
  platform::LogCapture log;
  Fill("ana@example.com", "segredo");
  Tap("ENTRAR");
  app.backend.Frames(2);
  // Makes sure the request is under way; otherwise the wait below would end at once and prove
  // nothing.
  ASSERT_TRUE(platform::HttpClient::Shared().Busy());

  const bool ended = RunUntil([&] { return !platform::HttpClient::Shared().Busy(); });
  // The client is shared by the whole process, so the limits are restored before the ASSERT, which
  // would leave the test on failure.
  platform::HttpClient::Shared().SetLimits({});
  ASSERT_TRUE(ended) << "the form still waits for the trickling server";
  EXPECT_TRUE(log.ContainsError("timed out")) << log.All();
  EXPECT_FALSE(platform::Settings::HasKey(kUserTokenKey));
  EXPECT_EQ(app.engine().CurrentScreenName(), "Authenticate");
}

TEST_F(OnlineAuthenticateTest, AReplyWithoutATokenTextShowsItsMessageAndStoresNothing) {
  struct Case {
    std::string body;
    std::optional<std::string> shown;
  };
  // A token counts only if it is a JSON text, so null and 12345 are both failed sign-ins. A
  // message that is not a text opens the dialog with an empty description. An array or a body that
  // is not JSON opens no dialog, which nullopt stands for.
  const Case cases[] = {
      {R"({"message":"E-mail ou senha incorretos."})", "E-mail ou senha incorretos."},
      {R"({"user_token":null,"message":"Sessão encerrada."})", "Sessão encerrada."},
      {R"({"user_token":12345,"message":"Número não vale."})", "Número não vale."},
      {R"({"user_token":12345,"message":7})", ""},
      {R"(["user_token"])", std::nullopt},
      {"não é JSON", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    SetReply(c.body);
    Fill("ana@example.com", "errada");
    platform::LogCapture log;
    Tap("ENTRAR");
    // Waits for the log line and not for the dialog, because two of the cases show none.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Authenticate Response: "); }));
    app.driver.Wait(0.3);
    EXPECT_EQ(app.driver.LabelShows("Autenticação"), c.shown.has_value());
    if (c.shown) EXPECT_EQ(Alert().Description(), *c.shown);
    EXPECT_FALSE(platform::Settings::HasKey(kUserTokenKey));
    if (c.shown) Tap("OK");
    app.driver.Wait(0.3);
    EXPECT_EQ(app.engine().CurrentScreenName(), "Authenticate");
    // The form takes input again, with its texts kept for another try.
    Type("Password", "!");
    // The "!" lands after the old text, which proves both that the field accepts input and that it
    // was not cleared.
    EXPECT_EQ(app.engine().FindByName("Password")->GetComponent<platform::TextField>()->Text(), "errada!");
  }
}

TEST_F(OnlineAuthenticateTest, AServiceThatCannotAnswerIsToldInTheDialogAndTheTypedTextStays) {
  const std::string unreachable = "Não foi possível falar com o serviço. Verifique a conexão e tente de novo.";
  struct Case {
    int status;
    std::string body, title, text;
  };
  // For 500 and 503 the dialog shows a fixed text, even when the body has a message of its own,
  // while 429 passes the service's message on. For 401 no dialog is expected, marked by an empty
  // title.
  const Case cases[] = {
      {500, "erro interno", "Atenção", unreachable},
      {503, R"({"message":"Em manutenção"})", "Atenção", unreachable},
      {429, R"({"message":"Muitas tentativas. Tente de novo em 30 segundos."})", "Autenticação",
       "Muitas tentativas. Tente de novo em 30 segundos."},
      {401, R"({"message":"Sessão expirada."})", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    status = c.status;
    SetReply(c.body);
    Fill("ana@example.com", "segredo");
    platform::LogCapture log;
    Tap("ENTRAR");
    ASSERT_TRUE(RunUntil([&] { return log.ContainsError(c.body); }));
    app.driver.Wait(0.3);
    // With an empty title it looks for "Autenticação" and expects not to find it, so the 401 case
    // is checked as well.
    EXPECT_EQ(app.driver.LabelShows(c.title.empty() ? "Autenticação" : c.title), !c.title.empty());
    if (!c.title.empty()) {
      EXPECT_EQ(Alert().Title(), c.title);
      EXPECT_EQ(Alert().Description(), c.text);
      Tap("OK");
      app.driver.Wait(0.3);
    }
    EXPECT_EQ(app.engine().CurrentScreenName(), "Authenticate");
    EXPECT_FALSE(platform::Settings::HasKey(kUserTokenKey));
    Type("Password", "!");
    EXPECT_EQ(app.engine().FindByName("Email")->GetComponent<platform::TextField>()->Text(), "ana@example.com");
    EXPECT_EQ(app.engine().FindByName("Password")->GetComponent<platform::TextField>()->Text(), "segredo!");
  }
}

// Does without the fixture and its server, so it has to register the screens and start the app
// core by itself. Nothing is expected to listen on port 1 of the local machine, so the connection
// fails.
TEST(OnlineAuthenticateUnreachable, NoServiceAtTheAddressIsToldInTheDialog) {
  test_support::TestApp app;
  AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:1");
  AppConfig::Override("AnalyticsCollectUrl", "");
  RegisterOnlineScreens(app.engine().Screens());
  StartAppCore(app.engine());
  app.engine().LoadScreenNow("Authenticate");
  app.backend.Frames(2);
  ASSERT_TRUE(app.driver.Type("Email", "ana@example.com").ok);
  ASSERT_TRUE(app.driver.Type("Password", "segredo").ok);
  ASSERT_TRUE(app.driver.Tap("ENTRAR").ok);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls the HTTP client and draws frames by hand until the dialog appears. The 5 second limit
  // keeps the test from hanging if it never does.
  while (!app.driver.LabelShows("Atenção") && std::chrono::steady_clock::now() < deadline) {
    platform::HttpClient::Shared().Poll(5);
    app.backend.Frame();
  }
  auto& alert = *app.engine().FindByName("AlertModal")->GetComponent<BasicModal>();
  EXPECT_EQ(alert.Description(), "Não foi possível falar com o serviço. Verifique a conexão e tente de novo.");
  EXPECT_EQ(app.engine().FindByName("Email")->GetComponent<platform::TextField>()->Text(), "ana@example.com");
}

TEST_F(OnlineAuthenticateTest, ATokenThatCannotTravelAsAHeaderOrBeStoredIsAFailedSignIn) {
  struct Case {
    std::string token;
    bool unwritable = false;
  };
  // JSON escapes, so the reply itself is valid JSON.
  const Case cases[] = {{R"(abc\r\nX-Outro: 1)"}, {R"(abc\n)"}, {R"(\u0000abc)"}, {R"(\tabc)"}, {"abc "}, {""},
                        {R"(abc\u007f)"}, {kToken, true}};
  // Once decoded, most of these tokens hold a control character; a CR LF pair would even begin a
  // second header line. Others end in a space or are empty. The last token is a good one, and its
  // case fails because the settings cannot be written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    SetReply(R"({"message":"ok","user_token":")" + c.token + R"("})");
    Fill("ana@example.com", "segredo");
    auto store = app.DataDir() / "settings.json";
    if (c.unwritable) {
      std::filesystem::remove(store);
      std::filesystem::create_directory(store);  // the store can be neither read nor replaced
    }
    platform::LogCapture log;
    Tap("ENTRAR");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Authenticate Response: "); }));
    app.driver.Wait(0.3);
    EXPECT_FALSE(app.driver.LabelShows("Bem vindo!"));
    EXPECT_EQ(Alert().Title(), "Autenticação");
    // The text is the app's own: the "ok" in the reply must not be shown when the sign-in could
    // not be completed.
    EXPECT_EQ(Alert().Description(), "Não foi possível concluir o login neste aparelho. Tente de novo.");
    EXPECT_FALSE(platform::Settings::HasKey(kUserTokenKey));
    Tap("OK");
    app.driver.Wait(0.3);
    EXPECT_EQ(app.engine().CurrentScreenName(), "Authenticate");
    // Removes the directory so that the settings path is free again.
    if (c.unwritable) std::filesystem::remove(store);
  }
}
