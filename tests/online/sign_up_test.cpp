/*
 * Checks the two ways from the sign-up screen to the user form: with a Facebook profile or by
 * hand. The local server also plays the Facebook service, answering "/me" with a profile chosen by
 * the test, while the access token comes from the configuration. After a tap a test waits for the
 * "User" screen and then compares form fields, stored settings, log and analytics hits. Settings
 * link the two screens, so what is stored or cleared on the first decides what the second shows.
 */
#include <mutex>

#include "online/gender_display.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/ui/text_field.h"
#include "support/config_override.h"

using namespace Vessora::Tallykeep::V2;
using online_test::AnalyticsEvent;
using online_test::OnlineTest;
using platform::Settings;

namespace {

class OnlineSignUpTest : public OnlineTest {
 protected:
  OnlineSignUpTest() { AppConfig::Override("FacebookGraphUrl", server.Url("")); }
  // Overrides are static and outlast the test, so a token left here would let a later test log in
  // that expects a failure.
  ~OnlineSignUpTest() override { AppConfig::Override("FacebookAccessToken", ""); }
  void ServeProfile(std::string body) {
    server.Server().Get("/me", [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
  }
  platform::TextField& Field(const char* name) {
    return *app.engine().FindByName(name)->GetComponent<platform::TextField>();
  }
  // The Facebook button is offered only with an app id that is not taken for a placeholder, so the
  // tests here need this one.
  test_support::ConfigOverride appId{"FacebookAppId", test_support::kRealSocialAppId};
};

}  // namespace

// Follows a full profile through: the request with its exact field list, the filled form, the
// stored picture address and the single analytics hit. The gender arrives as "feminino" and must
// select the upper-case toggle.
TEST_F(OnlineSignUpTest, AFacebookProfileFillsTheFormAndLocksTheEmail) {
  const std::string facebookToken = "EAAB-facebook-secret";
  AppConfig::Override("FacebookAccessToken", facebookToken);
  ServeProfile(R"({"id":"10","name":"Ana Souza","email":"ana@example.com","gender":"feminino",
                   "picture":{"data":{"url":"https://example.com/ana.jpg"}}})");
  platform::LogCapture log;
  Open("SignUp");
  Tap("Facebook");
  ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "User"; }));
  app.backend.Frames(2);
  auto asked = ReceivedAt("/me?fields=id,name,email,gender,picture");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(Field("Name").Text(), "Ana Souza");
  EXPECT_EQ(Field("Email").Text(), "ana@example.com");
  EXPECT_FALSE(Field("Email").Interactable());
  EXPECT_EQ(Field("Password").Text(), "");
  EXPECT_EQ(app.engine().FindByName("Gender")->GetComponent<GenderDisplay>()->GenderSelected(), "FEMININO");
  EXPECT_EQ(Settings::GetString("Picture"), "https://example.com/ana.jpg");
  EXPECT_TRUE(log.Contains("Success - Check log for details"));
  // The access token must not show up in the log, although the login itself is logged.
  EXPECT_EQ(log.All().find(facebookToken), std::string::npos);
  // Hits travel separately from the screen change, so they are awaited before the list is
  // compared.
  FlushEvents(1);
  EXPECT_EQ(Events(), (std::vector<AnalyticsEvent>{{"Cadastre-se", "Entrar com Facebook", std::nullopt}}));
}

// An email of the wrong type, here the number 12, counts as missing: the stored address stays and
// the field is still locked. "custom" is stored as "CUSTOM", but no toggle has that label.
TEST_F(OnlineSignUpTest, AProfileWithoutAnEmailKeepsTheStoredOneAndAGenderWithoutALabelSelectsNone) {
  AppConfig::Override("FacebookAccessToken", "EAAB");
  ServeProfile(R"({"name":"Bia","gender":"custom","email":12})");
  Settings::SetString("Email", "antigo@example.com");
  Open("SignUp");
  Tap("Facebook");
  ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "User"; }));
  app.backend.Frames(2);
  EXPECT_EQ(Field("Email").Text(), "antigo@example.com");
  EXPECT_FALSE(Field("Email").Interactable());
  EXPECT_EQ(Settings::GetString("Gender"), "CUSTOM");
  EXPECT_EQ(app.engine().FindByName("Gender")->GetComponent<GenderDisplay>()->GenderSelected(), "");
}

TEST_F(OnlineSignUpTest, TheSocialGendersSelectTheirToggles) {
  AppConfig::Override("FacebookAccessToken", "EAAB");
  // The handler runs on a server thread while the test changes the gender, so both take this lock.
  // One route can then serve the three cases.
  std::mutex mutex;
  std::string gender;
  server.Server().Get("/me", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    res.set_content(R"({"name":"Bia","gender":")" + gender + "\"}", "application/json");
  });
  // "Female" beside "female" shows that the case of the service's word does not matter.
  for (auto [social, toggle] : {std::pair{"male", "MASCULINO"}, {"female", "FEMININO"}, {"Female", "FEMININO"}}) {
    SCOPED_TRACE(social);
    {
      // The lock is given back before the tap; held longer, it would block the handler and the
      // reply would never come.
      std::lock_guard lock(mutex);
      gender = social;
    }
    Open("SignUp");
    Tap("Facebook");
    ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "User"; }));
    app.backend.Frames(2);
    EXPECT_EQ(Settings::GetString("Gender"), toggle);
    EXPECT_EQ(app.engine().FindByName("Gender")->GetComponent<GenderDisplay>()->GenderSelected(), toggle);
  }
}

// No access token is set, so the login fails and no profile is asked for.
TEST_F(OnlineSignUpTest, AFailedFacebookLoginLogsAndStays) {
  platform::LogCapture log;
  Open("SignUp");
  Tap("Facebook");
  // Nothing is expected to change, so there is no condition to wait for and a fixed time has to
  // do.
  app.driver.Wait(0.3);
  EXPECT_EQ(app.engine().CurrentScreenName(), "SignUp");
  EXPECT_TRUE(log.Contains("Error - Check log for details"));
  EXPECT_TRUE(log.Contains("Error Response:\n"));
  EXPECT_TRUE(ReceivedAt("/me?fields=id,name,email,gender,picture").empty());
}

TEST_F(OnlineSignUpTest, WithAPlaceholderAppIdOnlyTheSignUpByEmailIsOffered) {
  // Laid over the fixture's app id for this test; as a local it goes before the member does.
  test_support::ConfigOverride placeholder("FacebookAppId", "000000000000000");
  Open("SignUp");
  EXPECT_FALSE(app.driver.FindControl("ENTRAR COM FACEBOOK"));
  EXPECT_FALSE(app.driver.LabelShows("Pelo Facebook, seu nome e e-mail já vêm preenchidos; você só escolhe uma senha."));
  Tap("CADASTRAR COM E-MAIL");
  ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "User"; }));
}

// Leftovers of an earlier profile would fill the form and lock the email, so the three keys must
// be gone, not merely empty.
TEST_F(OnlineSignUpTest, SigningUpByHandClearsTheStoredProfileFirst) {
  for (const char* key : {"Name", "Email", "Gender"}) Settings::SetString(key, "velho");
  Open("SignUp");
  Tap("Manual");
  ASSERT_TRUE(RunUntil([&] { return app.engine().CurrentScreenName() == "User"; }));
  app.backend.Frames(2);
  for (const char* key : {"Name", "Email", "Gender"}) EXPECT_FALSE(Settings::HasKey(key)) << key;
  EXPECT_EQ(Field("Name").Text(), "");
  EXPECT_TRUE(Field("Email").Interactable());
  FlushEvents(1);
  // "Iniciou" marks the start of signing up by hand; the same event with "Terminou" follows once
  // the form has been accepted.
  EXPECT_EQ(Events(), (std::vector<AnalyticsEvent>{{"Cadastre-se", "Cadastro Manual", "Iniciou"}}));
}
