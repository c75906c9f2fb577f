/*
 * Checks what signing in stores, what signing out removes, and what the service hears about it.
 * The cases that expect traffic or its absence point the request address at a local server, and
 * requests move only while the shared HTTP client is polled. That is why the tests poll before
 * they look at what the server received.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/account_session.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "core/preferences.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

using namespace Vessora::Tallykeep::V2;
using platform::Settings;

namespace {

// Polls until `done` holds or a few seconds passed.
template <class F>
bool PollUntil(F done) {
  // The deadline keeps a request that never finishes from hanging the run.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) platform::HttpClient::Shared().Poll(5);
  // Asks once more after the loop, so a condition that came true during the last poll still counts
  // as success.
  return done();
}

}  // namespace

TEST(AccountSession, SignInKeepsTheTokenAndTheGivenProfileFieldsOnly) {
  test_support::TestApp app;
  // Stored before signing in and left out of the given profile, so finding it afterwards shows
  // that SignIn does not erase fields it was not given.
  Settings::SetString("Gender", "FEMININO");
  ASSERT_TRUE(AccountSession::SignIn("t0k-ú", {.name = "Ana", .email = "ana@example.com"}));
  EXPECT_TRUE(AccountSession::IsSignedIn());
  EXPECT_EQ(AccountSession::Token(), "t0k-ú");
  AccountProfile stored = AccountSession::Profile();
  EXPECT_EQ(stored.name, "Ana");
  EXPECT_EQ(stored.email, "ana@example.com");
  EXPECT_EQ(stored.gender, "FEMININO");
  EXPECT_EQ(stored.picture, std::nullopt);
  AccountSession::ClearProfile();
  stored = AccountSession::Profile();
  EXPECT_FALSE(stored.name || stored.email || stored.gender);
  // Clearing the profile must leave the token alone, so the user is still signed in.
  EXPECT_TRUE(AccountSession::IsSignedIn());
}

TEST(AccountSession, SignOutForgetsTheStoreAndEndsTheTokenAtTheService) {
  // The service accepts, rejects or breaks in turn. The local sign-out must come out the same each
  // time; only the log may differ.
  for (int status : {200, 401, 500}) {
    SCOPED_TRACE(status);
    test_support::LocalHttpServer service;
    service.Server().Post("/sign-out.json", [status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(R"({"message":"Até logo."})", "application/json");
    });
    // The address is set before the app and its core are made, so it is in place whenever they
    // read it.
    AppConfig::Override("VessoraRequestUrl", service.Url(""));
    AppConfig::Override("AnalyticsCollectUrl", "");
    test_support::TestApp app;
    StartAppCore(app.engine());
    ASSERT_TRUE(AccountSession::SignIn("t0k", {.name = "Ana"}));
    // This key belongs to the loading screen, not the profile, so its absence later shows that
    // sign-out clears more than the account's own fields.
    Settings::SetString("StartDate", "1");
    platform::LogCapture log;
    AccountSession::SignOut();
    // These checks come before any polling: the local state must be gone at once, without waiting
    // for the service to answer.
    EXPECT_FALSE(AccountSession::IsSignedIn());
    EXPECT_FALSE(AccountSession::Profile().name);
    EXPECT_FALSE(Settings::HasKey("StartDate"));
    ASSERT_TRUE(PollUntil([&] { return !platform::HttpClient::Shared().Busy(); }));
    auto received = service.Received();
    // The size is asserted first because the lines below index the first request.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, "/sign-out.json");
    // The token is already forgotten on the device here, so the request must have taken it along
    // beforehand.
    EXPECT_EQ(received[0].headers.find("UserToken")->second, "t0k");
    EXPECT_EQ(log.ContainsError("Sign-out not confirmed"), status != 200);
    // The token must not leak into the log, whichever status came back.
    EXPECT_EQ(log.All().find("t0k"), std::string::npos);
  }
}

TEST(AccountSession, SigningOutWhenSignedOutCallsNoService) {
  test_support::LocalHttpServer service;
  AppConfig::Override("VessoraRequestUrl", service.Url(""));
  test_support::TestApp app;
  StartAppCore(app.engine());
  AccountSession::SignOut();
  // Gives a wrongly started request a chance to reach the server, so that the empty list means
  // something.
  platform::HttpClient::Shared().Poll(20);
  EXPECT_TRUE(service.Received().empty());
}

namespace {

TEST(AccountSession, SignOutKeepsThePreferences) {
  AppConfig::Override("VessoraRequestUrl", "");
  AppConfig::Override("AnalyticsCollectUrl", "");
  test_support::TestApp app;
  EXPECT_TRUE(Preferences::IsOn(Preference::Sounds));
  // Turned away from its starting value, so a sign-out that reset the preferences would be
  // noticed. KeepAwake is left untouched and must still read as on.
  ASSERT_TRUE(Preferences::Set(Preference::Sounds, false));
  ASSERT_TRUE(AccountSession::SignIn("t0k", {.name = "Ana"}));
  AccountSession::SignOut();
  EXPECT_FALSE(AccountSession::IsSignedIn());
  EXPECT_FALSE(Preferences::IsOn(Preference::Sounds));
  EXPECT_TRUE(Preferences::IsOn(Preference::KeepAwake));
}

}  // namespace
