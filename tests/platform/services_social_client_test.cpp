/*
 * Exercises login, profile requests and link sharing of the social client without a real service
 * or browser. The Social helper wires the client to its own HttpClient and records the addresses
 * it would open. LogIn expects its callback before the call returns, whereas Graph polls until a
 * reply arrives. Requests need a token and a prior login, so tests that read data call LogIn
 * first.
 */
#include "platform/services/social_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/core/log.h"
#include "support/local_http_server.h"

namespace platform {
namespace {

using test_support::LocalHttpServer;

constexpr const char* kToken = "EAAB-secret-token-text";
constexpr const char* kProfileQuery = "/me?fields=id,name,email,gender,picture";
const std::vector<std::string> kPermissions = {"public_profile", "email", "user_birthday"};

// Member order matters: http and opened are built before client, which uses both, and are
// destroyed after it.
struct Social {
  explicit Social(std::string token, std::string graphUrl = "http://127.0.0.1:9")
      : client(http, {.appId = "1234", .accessToken = std::move(token), .userId = "42",
                      .accessTokenExpiry = DateTime(2030, 1, 2, 3, 4, 5, DateTimeKind::Utc),
                      .graphBaseUrl = std::move(graphUrl), .shareDialogUrl = "https://share.example/dialog"},
               [this](std::string url) {
                 // Stands in for the browser: the address is kept for the test, and true reports
                 // it as opened.
                 opened.push_back(std::move(url));
                 return true;
               }) {}

  SocialLoginResult LogIn() {
    std::optional<SocialLoginResult> result;
    // The callback writes to a local by reference, so it must not run after this function has
    // returned.
    client.LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
    EXPECT_TRUE(result) << "the login calls back at once";
    return result.value_or(SocialLoginResult{});
  }

  SocialGraphResult Graph(const std::string& query) {
    std::optional<SocialGraphResult> result;
    // May call back at once, as when nobody is logged in; the loop below is then skipped.
    client.GraphGet(query, [&](const SocialGraphResult& r) { result = r; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!result && std::chrono::steady_clock::now() < deadline) http.Poll(50);
    EXPECT_TRUE(result) << "no reply";
    // An empty result after a timeout lets the test go on to its own checks instead of reading a
    // missing value.
    return result.value_or(SocialGraphResult{});
  }

  HttpClient http;
  std::vector<std::string> opened;
  SocialClient client;
};

TEST(SocialClient, InitCompletesAtOnce) {
  Social social("");
  bool completed = false;
  // Reads the state inside the callback, so the client must count as initialized before it calls
  // back. The second callback must not run during Init.
  social.client.Init([&] { completed = social.client.IsInitialized(); }, [](bool) { FAIL(); });
  EXPECT_TRUE(completed);
  EXPECT_EQ(social.client.AppId(), "1234");
}

TEST(SocialClient, LoginWithoutATokenFailsAndLeavesNobodyLoggedIn) {
  Social social("");
  SocialLoginResult result = social.LogIn();
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(social.client.IsLoggedIn());
  EXPECT_FALSE(social.client.AccessToken());
  // A request without a login still has to call back with an error, or the helper would report
  // that no reply came.
  EXPECT_FALSE(social.Graph(kProfileQuery).error.empty());
}

TEST(SocialClient, LoginWithATokenGivesItsDetailsButNeverItsText) {
  // Created before the client, so that lines logged while it is built are searched for the token
  // too.
  LogCapture log;
  Social social(kToken);
  SocialLoginResult result = social.LogIn();
  EXPECT_EQ(result.error, "");
  EXPECT_FALSE(result.cancelled);
  ASSERT_TRUE(social.client.IsLoggedIn());
  const SocialAccessToken& token = *social.client.AccessToken();
  EXPECT_EQ(token.tokenString, kToken);
  EXPECT_EQ(token.permissions, kPermissions);
  std::string described = token.Describe();
  EXPECT_NE(described.find("2030-01-02 03:04:05"), std::string::npos) << described;
  EXPECT_NE(described.find("public_profile,email,user_birthday"), std::string::npos);
  EXPECT_NE(described.find("42"), std::string::npos);
  // Only tokenString may hold the token; the texts likely to be printed or logged must not.
  for (const std::string& text : {described, result.rawResult, log.All()}) {
    EXPECT_EQ(text.find(kToken), std::string::npos) << text;
  }
}

TEST(SocialClient, GraphRequestsCarryTheTokenAndReadAJsonObject) {
  LocalHttpServer server;
  server.Server().Get("/me", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"id":"42","name":"Ana","picture":{"data":{"url":"http://p/a.jpg"}}})", "application/json");
  });
  // Valid JSON but not an object, so it must count as an error although the status is 200.
  server.Server().Get("/array", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1]", "application/json"); });
  server.Server().Get("/refused", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content(R"({"error":{"message":"bad"}})", "application/json");
  });
  Social social(kToken, server.Url());
  social.LogIn();

  SocialGraphResult profile = social.Graph(kProfileQuery);
  ASSERT_EQ(profile.error, "");
  ASSERT_TRUE(profile.dictionary);
  EXPECT_EQ(profile.dictionary->GetString("name"), "Ana");
  auto picture = profile.dictionary->Get("picture");
  // Each level may be absent, so a missing picture ends in a failed comparison rather than a read
  // of an empty optional.
  auto data = picture ? picture->Get("data") : std::nullopt;
  EXPECT_EQ(data ? data->GetString("url") : std::nullopt, "http://p/a.jpg");
  auto received = server.Received().at(0);
  // The target equals the query exactly, which shows that the token travels in the header and not
  // in the address.
  EXPECT_EQ(received.target, kProfileQuery);
  EXPECT_EQ(received.headers.find("Authorization")->second, std::string("Bearer ") + kToken);

  // An array, a 400 reply and a path with no handler must each give an error and no dictionary.
  for (const char* failing : {"/array", "/refused", "/missing"}) {
    SocialGraphResult result = social.Graph(failing);
    EXPECT_FALSE(result.error.empty()) << failing;
    EXPECT_FALSE(result.dictionary) << failing;
  }
}

TEST(SocialClient, OnlyADigitIdThatIsNotAllZerosIsARealAppId) {
  HttpClient http;
  // "12 34" shows that one character other than a digit is enough to refuse an id.
  for (auto [id, real] : std::vector<std::pair<std::string, bool>>{
           {"1234567890123", true}, {"", false}, {"000000000000000", false}, {"YOUR_APP_ID", false}, {"12 34", false}}) {
    SocialClientSettings settings;
    settings.appId = id;
    SocialClient client(http, settings, [](std::string) { return true; });
    EXPECT_EQ(client.HasRealAppId(), real) << id;
  }
}

TEST(SocialClient, ShareLinkOpensTheDialogWithEscapedFields) {
  Social social("");
  // Works without a login. The link's own "?" and "=" become %3F and %3D, so they can't be
  // mistaken for the dialog's fields, and spaces become "+".
  social.client.ShareLink("https://store/app?id=1", "Tallykeep - Vessora Play", "Ana e Bia 30 x 20",
                          "https://cdn/logo.png");
  ASSERT_EQ(social.opened.size(), 1u);
  EXPECT_EQ(social.opened[0],
            "https://share.example/dialog?app_id=1234&link=https%3A%2F%2Fstore%2Fapp%3Fid%3D1"
            "&title=Tallykeep+-+Vessora+Play&description=Ana+e+Bia+30+x+20&picture=https%3A%2F%2Fcdn%2Flogo.png");
}

}  // namespace
}  // namespace platform
