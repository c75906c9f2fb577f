// ReliabilitySecrets end to end: the app's own screens sign up, sign in and upload a game against the
// real service. Neither the app's log nor the service's holds the password or any token, the
// stored settings are private to the user, and the service's database holds neither in the
// clear (only their hashes).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "core/app_core.h"
#include "core/app_config.h"
#include "core/web_service.h"
#include "history/history_store.h"
#include "history/upload_outbox.h"
#include "online/online_screens.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "reliability/service_runner.h"
#include "reliability/sqlite_reader.h"
#include "support/test_app.h"

namespace {

namespace V2 = Vessora::Tallykeep::V2;
using platform::Settings;

const std::string kPassword = "Segr3do-muito-secreto";
const std::string kEmail = "ana@example.com";
const std::string kRecord =
    R"({"game":"truco","type":"bestof","num_matches":3,"type_players":"doubles","num_players":4,)"
    R"("players":["Ana e Bia","Caio e Duda"],"matches":[)"
    R"({"time":"00:07:45","scores":[{"player":0,"points":12},{"player":1,"points":7}]}]})";

class ReliabilitySecrets : public testing::Test {
 protected:
  // Members are built before this body runs, so the service already has a port to point the app
  // at.
  ReliabilitySecrets() {
    V2::AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:" + std::to_string(service.Port()));
    V2::AppConfig::Override("AnalyticsCollectUrl", "");
    V2::RegisterOnlineScreens(app.engine().Screens());
    app.Register("Main", [](platform::Object&) {});
  }
  // The service is stopped before its folder is removed, and the error code keeps remove_all from
  // throwing out of a destructor.
  ~ReliabilitySecrets() override {
    service.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Runs frames, letting replies arrive, until `done` holds (a guard of a few seconds).
  bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::HttpClient::Shared().Poll(5);
      app.backend.Frame();
    }
    return true;
  }
  void Open(const char* screen) {
    V2::StartAppCore(app.engine());
    app.engine().LoadScreenNow(screen);
    app.backend.Frames(2);
  }
  void Type(const char* field, const std::string& text) { ASSERT_TRUE(app.driver.Type(field, text).ok) << field; }
  void Tap(const char* control) { ASSERT_TRUE(app.driver.Tap(control).ok) << control; }

  // The order of these members matters: the service is constructed with the folder, so the folder
  // must come first.
  std::filesystem::path folder = test_support::FreshTempDir("tk-secrets");
  reliability::ServiceRunner service{folder};
  test_support::TestApp app;
};

TEST_F(ReliabilitySecrets, NoPasswordOrTokenInAnyLogOrInTheClearInTheDatabase) {
  // Opened before the first screen, so that the sign-up, the sign-in and the upload all fall
  // within the captured log.
  platform::LogCapture appLog;
  std::vector<std::string> tokens;

  Open("User");
  Type("Name", "Ana Souza");
  Type("Email", kEmail);
  Type("Password", kPassword);
  Type("PasswordConfirm", kPassword);
  Tap("Submit");
  ASSERT_TRUE(RunUntil([] { return Settings::HasKey(V2::kUserTokenKey); })) << appLog.All();
  // Kept now because signing in replaces the stored token, and both must be searched for later.
  tokens.push_back(Settings::GetString(V2::kUserTokenKey));

  Open("Authenticate");
  Type("Email", kEmail);
  Type("Password", kPassword);
  Tap("ENTRAR");
  // A token is already stored from the sign-up, so its presence proves nothing here; only a
  // changed value shows that the sign-in finished.
  ASSERT_TRUE(RunUntil([&] { return Settings::GetString(V2::kUserTokenKey) != tokens[0]; })) << appLog.All();
  tokens.push_back(Settings::GetString(V2::kUserTokenKey));

  V2::FinishedGame game;
  game.game = "truco";
  game.record = kRecord;
  // The game is put in the history as waiting before the outbox starts, so the upload is already
  // due by then.
  game.upload = V2::UploadState::Waiting;
  ASSERT_TRUE(V2::HistoryStore::Shared()->Add(game));
  V2::StartUploadOutbox(app.engine());
  // Waiting for the reply's line first lets the next check judge what the service answered, not
  // whether it answered in time.
  ASSERT_TRUE(RunUntil([&] { return appLog.Contains("Gambling Response: "); })) << appLog.All();
  ASSERT_TRUE(appLog.Contains("Jogo salvo.")) << appLog.All();

  // The upload reached the database under this user: the secrets were really in play.
  reliability::SqliteReader database(service.Database());
  ASSERT_EQ(database.CountRows("gamblings"), 1);

  // Read after the upload, so that it covers all three exchanges.
  const std::string serviceLog = service.Log();
  std::vector<std::string> secrets = tokens;
  secrets.push_back(kPassword);
  for (const std::string& secret : secrets) {
    // A short or empty secret would spoil the search: find("") matches at position 0 of any text,
    // and a few characters could match by chance. The password has 21.
    ASSERT_GE(secret.size(), 16u);
    EXPECT_EQ(appLog.All().find(secret), std::string::npos) << "the app logged " << secret;
    EXPECT_EQ(serviceLog.find(secret), std::string::npos) << "the service logged " << secret;
    // Each value of each table is searched for the secret as a substring, so one stored inside a
    // longer text is found too.
    for (const std::string& table : database.Tables())
      for (const std::string& value : database.Values(table))
        EXPECT_EQ(value.find(secret), std::string::npos) << "table " << table << " holds " << secret << " in the clear";
  }

  struct stat info {};
  ASSERT_EQ(::stat(platform::DataFolder::File(Settings::kFileName).c_str(), &info), 0);
  // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing to
  // group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
