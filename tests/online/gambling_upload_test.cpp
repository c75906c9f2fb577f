#include "online/gambling_uploader.h"

#include "core/app_core.h"
#include "core/web_service.h"
#include "online_fixture.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"

using namespace Vessora::Tallykeep::V2;
using online_test::OnlineTest;

namespace {

const std::string kRecord =
    R"({"game":"truco","type":"bestof","num_matches":1,"type_players":"single","num_players":2,)"
    R"("players":["João","Conceição"],"matches":[{"time":"00:01:00","scores":[{"player":0,"points":12},{"player":1,"points":3}]}]})";

class OnlineUploadTest : public OnlineTest {
 protected:
  // A play screen stand-in whose "Fim" button uploads and leaves in the same step.
  OnlineUploadTest() {
    app.Register("Play", [](platform::Object& root) {
      root.AddChild("Fim").AddComponent<platform::Button>().OnClick([] {
        UploadGambling(kRecord);
        platform::Engine::Current().LoadScreen("Trophy");
      });
    });
    app.Register("Trophy", [](platform::Object&) {});
    platform::Settings::SetString(kUserTokenKey, "tok-ú");
  }
  void Finish() {
    StartAppCore(app.engine());
    app.engine().LoadScreenNow("Play");
    app.backend.Frame();
    app.engine().FindByName("Fim")->GetComponent<platform::Button>()->Click();
  }
};

}  // namespace

TEST_F(OnlineUploadTest, IsSentAsJsonTextWithTheTokenAndLoggedAfterThePlayScreenHasGone) {
  server.Server().Post("/gambling.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_content(R"({"message":"Jogo salvo.","id":"12"})", "application/json");
  });
  platform::LogCapture log;
  Finish();
  app.backend.Frame();
  EXPECT_EQ(app.engine().CurrentScreenName(), "Trophy");
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Gambling Response: "); }));
  EXPECT_TRUE(log.Contains(R"(Gambling Response: {"message":"Jogo salvo.","id":"12"})"));
  auto sent = ReceivedAt("/gambling.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, kRecord);
  EXPECT_EQ(sent[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent[0].headers.find("UserToken")->second, "tok-ú");
  app.backend.Frames(2);
  EXPECT_EQ(app.engine().FindByName("GamblingUpload"), nullptr);  // the upload's object is gone
}

TEST_F(OnlineUploadTest, TwoUploadsAreIndependentAndAFailureIsOnlyAnErrorLine) {
  server.Server().Post("/gambling.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content(R"({"message":"Jogo inválido"})", "application/json");
  });
  platform::LogCapture log;
  Finish();
  app.backend.Frame();
  Finish();
  ASSERT_TRUE(RunUntil([&] { return ReceivedAt("/gambling.json").size() == 2; }));
  ASSERT_TRUE(RunUntil([&] {
    int errors = 0;
    for (auto& line : log.Lines()) errors += line.level == platform::LogLevel::Error && line.text.find("Jogo inválido") != std::string::npos;
    return errors == 2;
  }));
  EXPECT_FALSE(log.Contains("Gambling Response: "));
}
