/*
 * Drive the service request routine against a local HTTP server and check which handlers run for
 * each kind of outcome, then check two plain helpers, one that puts an id into a path and one that
 * masks the token in text bound for the log. Requester starts a request as a routine and its
 * handlers append to calls; a test waits until enough entries have arrived and compares them.
 * Whatever the app core reads when it is created has to be set before Load().
 */
#include "core/web_service.h"

#include "core/app_core.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "core/game_manager.h"
#include "platform/scene/engine.h"

using namespace Vessora::Tallykeep::V2;
using online_test::OnlineTest;

namespace {

// A screen component that runs one request and records what reached its handlers.
struct Requester : platform::Component {
  // Handlers append as they run, so comparing the whole vector checks their order as well as the
  // outcome.
  std::vector<std::string> calls;
  void Run(ServiceRequest request) {
    // The handlers hold a raw this, so the component has to outlive the routine it starts.
    StartRoutine(RunServiceRequest(std::move(request),
                                   {.completed = [this] { calls.push_back("completed"); },
                                    .succeeded = [this](const std::string& body) { calls.push_back("succeeded " + body); },
                                    .refused = [this] { calls.push_back("refused"); }}));
  }
};

class OnlineWebServiceTest : public OnlineTest {
 protected:
  // Only registers the screen. The app core is left to Load(), which gives a test body time to
  // change settings first.
  OnlineWebServiceTest() {
    app.Register("Plain", [](platform::Object& root) {
      root.AddChild("Requester").AddComponent<Requester>();
    });
  }
  // The app core reads the base address when it is created.
  void Load() {
    StartAppCore(app.engine());
    app.engine().LoadScreenNow("Plain");
    app.backend.Frame();
    requester = app.engine().FindByName("Requester")->GetComponent<Requester>();
  }
  // Null until Load() has found the component in the loaded screen, so Run must not be called
  // earlier.
  Requester* requester = nullptr;
};

}  // namespace

TEST_F(OnlineWebServiceTest, SendsTheContentTypeAlwaysAndTheStoredTokenOnlyWhenAsked) {
  server.Server().Post("/x.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  platform::Settings::SetString(kUserTokenKey, "t0k-ê");
  Load();
  requester->Run({"POST", "/x.json", "a=1&b=%C3%A9", false});
  requester->Run({"POST", "/x.json", "{\"json\":true}", true});
  // A successful request leaves two entries, completed and succeeded, so two requests make four.
  ASSERT_TRUE(RunUntil([&] { return requester->calls.size() == 4; }));
  auto sent = ReceivedAt("/x.json");
  ASSERT_EQ(sent.size(), 2u);
  for (auto& request : sent) {
    EXPECT_EQ(request.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    // Both requests are started before either is awaited, so the body tells them apart instead of
    // the order of arrival: a leading '{' marks the one sent with the token.
    bool withToken = request.body[0] == '{';
    EXPECT_EQ(request.headers.count("UserToken"), withToken ? 1u : 0u) << request.body;
    if (withToken) EXPECT_EQ(request.headers.find("UserToken")->second, "t0k-ê");
    // The body must arrive byte for byte: %C3%A9 is neither decoded nor escaped a second time.
    EXPECT_TRUE(request.body == "a=1&b=%C3%A9" || request.body == "{\"json\":true}") << request.body;
  }
}

TEST_F(OnlineWebServiceTest, OnlyStatusesBelow202ReachTheReplyHandler) {
  struct Case {
    int status;
    std::vector<std::string> calls;
    bool errorLine;
  };
  // The cut lies between 201 and 202: 202 and 299 count as refused here although HTTP classes them
  // as successes.
  const Case cases[] = {
      {200, {"completed", "succeeded {\"n\":1}"}, false},
      {201, {"completed", "succeeded {\"n\":1}"}, false},
      {202, {"completed", "refused"}, true},
      {299, {"completed", "refused"}, true},
      {400, {"completed", "refused"}, true},
      {500, {"completed", "refused"}, true},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    std::string path = "/status" + std::to_string(c.status) + ".json";
    server.Server().Get(path, [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content("{\"n\":1}", "application/json");
    });
    // Without this the two entries of the previous case would end the wait below at once.
    requester->calls.clear();
    // A fresh capture for each case keeps an earlier error line from satisfying a later check.
    platform::LogCapture log;
    requester->Run({"GET", path, "", false});
    ASSERT_TRUE(RunUntil([&] { return requester->calls.size() == c.calls.size(); }));
    EXPECT_EQ(requester->calls, c.calls);
    // The reply body shows up in an error line only when the status was refused.
    EXPECT_EQ(log.ContainsError("{\"n\":1}"), c.errorLine);
  }
}

TEST_F(OnlineWebServiceTest, ATransportFailureIsAnErrorLineAndNothingElse) {
  // Set before Load() because the core takes its base address on creation. Nothing is expected to
  // listen on port 1, so the connection itself fails.
  AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:1");
  Load();
  platform::LogCapture log;
  requester->Run({"GET", "/gone.json", "", false});
  ASSERT_TRUE(RunUntil([&] { return !requester->calls.empty(); }));
  // completed runs even when no reply came, while succeeded and refused both stay silent.
  EXPECT_EQ(requester->calls, std::vector<std::string>{"completed"});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);
}

TEST(OnlineServiceAddresses, AnIdentifierFromTheNetworkStaysOnePathSegment) {
  EXPECT_EQ(ResourceWithId("/gambling/{0}.json", "42"), "/gambling/42.json");
  EXPECT_EQ(ResourceWithId("/gambling/{0}.json", "a1-b_c"), "/gambling/a1-b_c.json");
  // Reserved characters become escapes: '/' turns into %2F, '?' into %3F, '=' into %3D and '#'
  // into %23. The dots stay, but without a real slash they cannot climb a folder.
  EXPECT_EQ(ResourceWithId("/gambling/{0}.json", "../profile.json?x=#"), "/gambling/..%2Fprofile.json%3Fx%3D%23.json");
}

TEST(OnlineTokenRedaction, LeavesTheTokenOutHoweverTheReplyIsShaped) {
  const std::string token = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  // The shapes cover a repeated and nested key, spaces around the colon, text cut off inside the
  // value, two forms that are not JSON, and an escaped quote inside the value.
  const std::string bodies[] = {
      R"({"message":"ok","user_token":")" + token + R"("})",
      R"({"user_token":")" + token + R"(","user":{"user_token":")" + token + R"("},"list":[{"user_token":")" + token + R"("}]})",
      R"({ "user_token" : ")" + token + R"(" , "message" : {"email": ["x"]} })",
      R"({"message":"ok","user_token":")" + token,  // cut off: not JSON
      "user_token=" + token + "&next=1",
      "<html>user_token: " + token + "</html>",
      R"({"user_token":")" + token + R"(\" still"})",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    std::string logged = WithoutUserToken(body);
    EXPECT_EQ(logged.find(token), std::string::npos) << logged;
    // The key has to survive, so the log still shows that a token was present.
    EXPECT_NE(logged.find("user_token"), std::string::npos) << logged;
  }
  // Text without a token comes back unchanged, down to the space after the colon.
  EXPECT_EQ(WithoutUserToken(R"({"message": "sem token"})"), R"({"message": "sem token"})");
  EXPECT_EQ(WithoutUserToken("user_token=" + token + "&next=1"), "user_token=***&next=1");
}
