/*
 * Checks the user form, which creates an account or updates one: field checks before sending, the
 * request itself, and what each kind of reply stores and shows. The fixture answers both addresses
 * from one shared status and reply, which a test may change between submissions. A test usually
 * loads "User", fills it, submits, waits for the reply in the log and then reads the alert and the
 * settings. Because settings survive a reload of the screen, several checks are about what must
 * not have been stored. The gender toggles are also tested alone, without a server.
 */
#include <filesystem>
#include <fstream>

#include "core/app_core.h"
#include "online/gender_display.h"
#include "core/web_service.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/ui/text_field.h"
#include "shell/basic_modal.h"
#include "shell/design_kit.h"

using namespace Vessora::Tallykeep::V2;
using online_test::AnalyticsEvent;
using online_test::OnlineTest;
using online_test::Sorted;
using platform::Settings;

namespace {

class OnlineUserTest : public OnlineTest {
 protected:
  OnlineUserTest() {
    for (const char* path : {"/create-user.json", "/update-user.json"})
      server.Server().Post(path, [this](const httplib::Request&, httplib::Response& res) {
        // Status and reply are read when a request comes in, on a server thread. A test can thus
        // change the answer without a new route, but only under this lock.
        std::lock_guard lock(replyMutex);
        res.status = status;
        res.set_content(reply, "application/json");
      });
  }
  // Changes the body alone; the status keeps its value, 201 unless a test sets another.
  void SetReply(std::string body) {
    std::lock_guard lock(replyMutex);
    reply = std::move(body);
  }
  // An empty string means that the field is not touched. It does not clear text which the form
  // already holds, so cases needing an empty field load the screen again first.
  void Fill(const std::string& name, const std::string& email, const std::string& password, const std::string& confirm) {
    for (auto [field, text] : {std::pair{"Name", name}, {"Email", email}, {"Password", password}, {"PasswordConfirm", confirm}})
      if (!text.empty()) Type(field, text);
  }
  // Submits and waits until the reply has been read.
  void Submit() {
    // The capture starts just before the tap, so the reply to an earlier submission cannot end the
    // wait. The pause after it leaves time for the alert to appear.
    platform::LogCapture log;
    Tap("Submit");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Response: "); }));
    app.driver.Wait(0.2);
  }
  BasicModal& Alert() { return *app.engine().FindByName("AlertModal")->GetComponent<BasicModal>(); }
  platform::TextField& Field(const char* name) {
    return *app.engine().FindByName(name)->GetComponent<platform::TextField>();
  }
  std::string Caption() { return app.engine().FindByName("Submit")->FindChild("Caption")->GetComponent<platform::Label>()->Text(); }
  std::string TaskBarTitle() { return app.engine().FindByName("Bar")->FindChild("Title")->GetComponent<platform::Label>()->Text(); }

  // Guards reply and status, which the test and the server's threads share.
  std::mutex replyMutex;
  std::string reply = R"({"message":"Cadastro realizado com sucesso."})";
  int status = 201;
};

}  // namespace

// Only the first failing field is told, in the order name, email, password, confirmation: with the
// whole form empty the alert speaks of the name alone. The last case differs in one capital
// letter, so the passwords are compared exactly.
TEST_F(OnlineUserTest, ChecksTheFieldsInOrderAndSendsNothingUntilTheyPass) {
  struct Case {
    std::string name, email, password, confirm, title, description;
  };
  const std::string required = "Campo obrigatório";
  auto field = [](const std::string& f) { return "Por favor, preencha o campo <color=black><b>" + f + "</b></color>."; };
  const Case cases[] = {
      {"", "", "", "", required, field("Seu Nome")},
      {"", "ana@example.com", "segredo", "segredo", required, field("Seu Nome")},
      {"Ana", "", "segredo", "segredo", required, field("E-mail")},
      {"Ana", "ana@example.com", "", "", required, field("Senha")},
      {"Ana", "ana@example.com", "segredo", "", "Confirmar senha", "As senhas não correspondem"},
      {"Ana", "ana@example.com", "segredo", "Segredo", "Confirmar senha", "As senhas não correspondem"},
  };
  Open("User");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + "/" + c.email + "/" + c.password + "/" + c.confirm);
    // A new form for each case, without the text or the alert of the one before.
    app.engine().LoadScreen("User");
    app.backend.Frames(2);
    Fill(c.name, c.email, c.password, c.confirm);
    Tap("Submit");
    ASSERT_TRUE(Shows(c.title));
    EXPECT_EQ(Alert().Description(), c.description);
  }
  // Checked once after the loop, so it covers the six cases together.
  EXPECT_TRUE(ReceivedAt("/create-user.json").empty());
}

// The same form is filled in twice, without and with a stored token. The token decides the
// address, the title, the button's caption, the UserToken header and where "Back" leads.
TEST_F(OnlineUserTest, TheStoredTokenChoosesBetweenCreatingAndUpdating) {
  struct Case {
    bool signedIn;
    std::string address, title, caption, back;
  };
  const Case cases[] = {
      {false, "/create-user.json", "Cadastre-se", "CADASTRAR", "SignUp"},
      {true, "/update-user.json", "Atualizar Cadastro", "ATUALIZAR", "Main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    test_support::LocalHttpServer service;
    service.Server().Post(c.address, [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"message":"ok"})", "application/json");
    });
    AppConfig::Override("VessoraRequestUrl", service.Url(""));
    test_support::TestApp fresh;
    // Has to be stored before the screen opens, because title and caption already depend on it.
    if (c.signedIn) Settings::SetString(kUserTokenKey, "tok-antigo");
    RegisterOnlineScreens(fresh.engine().Screens());
    fresh.Register("Main", [](platform::Object&) {});
    StartAppCore(fresh.engine());
    fresh.engine().LoadScreenNow("User");
    fresh.backend.Frames(2);
    auto label = [&](const char* object, const char* child) {
      return fresh.engine().FindByName(object)->FindChild(child)->GetComponent<platform::Label>()->Text();
    };
    EXPECT_EQ(label("Bar", "Title"), c.title);
    EXPECT_EQ(label("Submit", "Caption"), c.caption);
    for (auto [field, text] : {std::pair{"Name", "Ana Souza"}, {"Email", "ana@example.com"}, {"Password", "a&b=c"},
                               {"PasswordConfirm", "a&b=c"}})
      ASSERT_TRUE(fresh.driver.Type(field, text).ok);
    ASSERT_TRUE(fresh.driver.Tap("FEMININO").ok);
    ASSERT_TRUE(fresh.driver.Tap("Submit").ok);
    ASSERT_TRUE(fresh.driver.WaitFor("Bem vindo!", 5).ok);
    std::vector<test_support::ReceivedRequest> sent;
    // Requests for the profile are left out, so that the count below is about the submitted form
    // alone.
    for (auto& request : service.Received())
      if (request.target != "/profile.json") sent.push_back(request);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, c.address);
    // The body is form-encoded: a space becomes "+", "@" becomes %40, and the password a&b=c is
    // sent as a%26b%3Dc, since a bare "&" or "=" would split it into further fields. The
    // confirmation is not sent.
    EXPECT_EQ(sent[0].body, "name=Ana+Souza&email=ana%40example.com&password=a%26b%3Dc&gender=FEMININO&birthday=0000-00-00");
    EXPECT_EQ(sent[0].headers.count("UserToken"), c.signedIn ? 1u : 0u);
    if (c.signedIn) EXPECT_EQ(sent[0].headers.find("UserToken")->second, "tok-antigo");
    // A success without a token leaves the stored one as it was.
    EXPECT_EQ(Settings::HasKey(kUserTokenKey), c.signedIn);
    EXPECT_EQ(Settings::GetString("Gender"), "FEMININO");
    fresh.driver.Wait(0.2);
    ASSERT_TRUE(fresh.driver.Tap("OK").ok);
    fresh.driver.Wait(0.2);
    EXPECT_EQ(fresh.engine().CurrentScreenName(), "Main");
    // The form is opened again to try "Back", as the accepted submission has already led to Main.
    fresh.engine().LoadScreen("User");
    fresh.backend.Frames(2);
    ASSERT_TRUE(fresh.driver.Tap("Back").ok);
    fresh.backend.Frames(2);
    EXPECT_EQ(fresh.engine().CurrentScreenName(), c.back);
  }
}

// Looks for the password in the log and in the data folder, and for the token in the log, where it
// must not appear either.
TEST_F(OnlineUserTest, ASuccessStoresTheFormAndTheTokenButNeverThePassword) {
  // A long run of one letter, easy to find again and not to be confused with other logged text.
  const std::string token = std::string(64, 'f');
  SetReply(R"({"message":"Cadastro realizado com sucesso.","user_token":")" + token + R"("})");
  Open("User");
  Fill("Ana Souza", "ana@example.com", "minha-senha", "minha-senha");
  platform::LogCapture log;
  Submit();
  EXPECT_TRUE(app.driver.LabelShows("Bem vindo!"));
  EXPECT_EQ(Settings::GetString("Name"), "Ana Souza");
  EXPECT_EQ(Settings::GetString("Email"), "ana@example.com");
  // No toggle was tapped, so the gender is stored as an empty string.
  EXPECT_EQ(Settings::GetString("Gender"), "");
  EXPECT_EQ(Settings::GetString(kUserTokenKey), token);
  EXPECT_EQ(log.All().find(token), std::string::npos) << log.All();
  EXPECT_EQ(log.All().find("minha-senha"), std::string::npos);
  std::string stored;
  // Reads the files lying directly in the data folder as plain text and joins them, so the search
  // does not depend on which file holds the settings.
  for (auto& entry : std::filesystem::directory_iterator(app.DataDir())) {
    std::ifstream in(entry.path());
    stored += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(stored.find("minha-senha"), std::string::npos);
  FlushEvents(1);
  EXPECT_EQ(Events(), (std::vector<AnalyticsEvent>{{"Cadastre-se", "Cadastro Manual", "Terminou"}}));
  Tap("OK");
  ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "Main"; }));
}

// The status stays 201, so it is the message's shape that makes the reply a refusal: an object or
// null instead of a string. Errors follow the form's order, not the reply's, which puts the name
// before the two email lines. An unknown key shows nothing. In [5,"Curta."] the number gives an
// empty line, hence "\nCurta.", and a gender that is no list is passed over.
TEST_F(OnlineUserTest, FieldErrorsShowOnePerLineInTheFormsKeyOrder) {
  struct Case {
    std::string message, shown;
  };
  const Case cases[] = {
      {R"({"email":["E-mail inválido.","Este e-mail já está cadastrado."],"name":["Informe seu nome."]})",
       "Informe seu nome.\nE-mail inválido.\nEste e-mail já está cadastrado."},
      {R"({"other":["x"]})", ""},
      {R"({"password":[5,"Curta."],"gender":"não é lista"})", "\nCurta."},
      {"null", ""},
  };
  Open("User");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The message goes in unquoted, because the cases are JSON values themselves.
    SetReply(R"({"message":)" + c.message + "}");
    app.engine().LoadScreen("User");
    app.backend.Frames(2);
    Fill("Ana", "ana@example.com", "segredo", "segredo");
    Submit();
    EXPECT_TRUE(app.driver.LabelShows("Cadastro"));
    EXPECT_EQ(Alert().Title(), "Cadastro");
    EXPECT_EQ(Alert().Description(), c.shown);
    // A refused form must leave no profile behind, or the next opening would come up filled in.
    EXPECT_FALSE(Settings::HasKey("Name"));
    Tap("OK");
    app.driver.Wait(0.2);
    EXPECT_EQ(app.engine().CurrentScreenName(), "User");
    // Closing the alert keeps the typed text, so the user can correct it.
    EXPECT_EQ(Field("Name").Text(), "Ana");
  }
}

// Settings are written before the screen opens, since the form takes its values from them then. A
// stored email also locks its field.
TEST_F(OnlineUserTest, AStoredProfileFillsTheFormAndLocksTheEmail) {
  Settings::SetString("Name", "Bia");
  Settings::SetString("Email", "bia@example.com");
  Settings::SetString("Gender", "FEMININO");
  Open("User");
  EXPECT_EQ(Field("Name").Text(), "Bia");
  EXPECT_EQ(Field("Email").Text(), "bia@example.com");
  EXPECT_FALSE(Field("Email").Interactable());
  EXPECT_EQ(app.engine().FindByName("Gender")->GetComponent<GenderDisplay>()->GenderSelected(), "FEMININO");
  EXPECT_EQ(Field("Password").ContentType(), platform::TextField::Content::Password);
  EXPECT_EQ(Field("PasswordConfirm").ContentType(), platform::TextField::Content::Password);
}

// Toggles are independent here, so two can be on at once. Reading then returns the later one in
// row order, OUTRO over MASCULINO.
TEST(OnlineGenderDisplay, ReadsTheLastToggleOnAndWritesByExactLabel) {
  test_support::TestApp app;
  app.Register("Genders", [](platform::Object& root) {
    platform::Object& row = root.AddChild("Genders");
    for (const char* value : {"MASCULINO", "FEMININO", "OUTRO"}) kit::Choice(row, value, value, false, nullptr);
    row.AddComponent<GenderDisplay>();
  });
  app.engine().LoadScreenNow("Genders");
  auto& display = *app.engine().FindByName("Genders")->GetComponent<GenderDisplay>();
  auto toggle = [&](const char* name) { return app.engine().FindByName(name)->GetComponent<platform::Toggle>(); };
  EXPECT_EQ(display.GenderSelected(), "");
  toggle("MASCULINO")->SetIsOn(true);
  toggle("OUTRO")->SetIsOn(true);
  EXPECT_EQ(display.GenderSelected(), "OUTRO");
  // Writing turns the matching toggle on and the others off.
  display.SetGenderSelected("FEMININO");
  EXPECT_TRUE(toggle("FEMININO")->IsOn());
  EXPECT_FALSE(toggle("MASCULINO")->IsOn());
  // The label must match exactly. The lower-case word matches none, so FEMININO goes off as well
  // and nothing is selected.
  display.SetGenderSelected("feminino");
  EXPECT_EQ(display.GenderSelected(), "");
}

// Three failures with different texts: a 500 without usable JSON is told as a service problem, a
// 429 shows the service's own message, and a 201 whose token holds line breaks says that the
// account was saved but the login was not. Such a token could not be sent as a header value.
TEST_F(OnlineUserTest, AServiceThatCannotAnswerOrATokenThatCannotBeKeptIsToldAndNobodyIsGreeted) {
  struct Case {
    int status;
    std::string body, title, text;
  };
  const Case cases[] = {
      {500, "erro interno", "Atenção", "Não foi possível falar com o serviço. Verifique a conexão e tente de novo."},
      {429, R"({"message":"Aguarde um pouco."})", "Cadastro", "Aguarde um pouco."},
      {201, R"({"message":"ok","user_token":"a\r\nb"})", "Cadastro",
       "Sua conta foi salva, mas não foi possível concluir o login neste aparelho. Entre com seu e-mail e senha."},
  };
  Open("User");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    {
      // Status and reply change under one lock, so a request never sees half of a case.
      std::lock_guard lock(replyMutex);
      status = c.status;
      reply = c.body;
    }
    app.engine().LoadScreen("User");
    app.backend.Frames(2);
    Fill("Ana", "ana@example.com", "segredo", "segredo");
    platform::LogCapture log;
    Tap("Submit");
    // An unusable reply is logged as an error with its body, the others as a response, so either
    // line ends the wait.
    ASSERT_TRUE(RunUntil([&] { return log.ContainsError(c.body) || log.Contains("Response: "); }));
    app.driver.Wait(0.3);
    EXPECT_FALSE(app.driver.LabelShows("Bem vindo!"));
    EXPECT_EQ(Alert().Title(), c.title);
    EXPECT_EQ(Alert().Description(), c.text);
    EXPECT_FALSE(Settings::HasKey(kUserTokenKey));
    Tap("OK");
    app.driver.Wait(0.3);
    EXPECT_EQ(app.engine().CurrentScreenName(), "User");
    EXPECT_EQ(Field("Name").Text(), "Ana");
    // The confirmation is kept too, so the form can be sent again without typing.
    EXPECT_EQ(Field("PasswordConfirm").Text(), "segredo");
  }
}
