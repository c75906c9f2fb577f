// Renders the online screens as a user sees them. With TK_SCREENSHOT_DIR set the pictures are
// kept there (docs/screenshots); otherwise they go to the test's data folder.
#include <cstdlib>

#include "core/web_service.h"
#include "online_fixture.h"
#include "platform/automation/layout_check.h"
#include "platform/data/settings.h"
#include "platform/scene/engine.h"
#include "platform/ui/scroll_view.h"

using namespace Vessora::Tallykeep::V2;
using online_test::OnlineTest;

namespace {

class OnlineScreenshotTest : public OnlineTest {
 protected:
  // Saves the picture, then reports layout problems as non-fatal failures, so that one run names
  // them all together with the picture concerned.
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("TK_SCREENSHOT_DIR");
    std::string path = (dir ? std::string(dir) : app.DataDir().string()) + "/" + name + ".png";
    // Lets the screen settle first; LoadScreen is followed directly by Shoot in places.
    app.driver.Wait(0.3);
    ASSERT_TRUE(app.driver.Screenshot(path).ok) << path;
    for (const auto& problem : platform::CheckLayout(app.engine())) ADD_FAILURE() << name << ": " << problem;
  }
};

}  // namespace

TEST_F(OnlineScreenshotTest, AccountScreens) {
  Open("Authenticate");
  Type("Email", "ana@example.com");
  Type("Password", "segredo");
  Shoot("authenticate");
  // Loading the screen again gives an empty form, which is needed for the required-field message
  // after the tap.
  app.engine().LoadScreen("Authenticate");
  app.backend.Frames(2);
  Tap("ENTRAR");
  ASSERT_TRUE(Shows("Campo obrigatório"));
  Shoot("required-field");
  app.engine().LoadScreen("SignUp");
  Shoot("signup");
  app.engine().LoadScreen("User");
  app.backend.Frames(2);
  Type("Name", "Ana Souza");
  Type("Email", "ana@example.com");
  Type("Password", "segredo");
  Tap("FEMININO");
  Shoot("user");
}

// The games are served out of date order, with Buraco newest but second in the reply. Only id 2
// has a route for its matches, so it is the one to open.
TEST_F(OnlineScreenshotTest, History) {
  // Token and name are stored before the screen opens.
  platform::Settings::SetString(kUserTokenKey, "tok");
  platform::Settings::SetString("Name", "Ana Souza");
  server.Server().Get("/gambling.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"gamblings":[
      {"id":"1","game_name":"Truco","created":"2024-05-02 21:15:40"},
      {"id":"2","game_name":"Buraco","created":"2024-05-03 14:07:09"},
      {"id":"3","game_name":"Mau-Mau","created":"2024-04-28 09:30:00"},
      {"id":"4","game_name":"Sueca","created":"2024-04-20 19:45:00"},
      {"id":"5","game_name":"Pif-Paf","created":"2024-04-11 16:20:00"},
      {"id":"6","game_name":"Poker","created":"2024-03-30 22:05:00"},
      {"id":"7","game_name":"Tranca","created":"2024-03-02 15:00:00"}]})", "application/json");
  });
  server.Server().Get("/gambling/2.json", [](const httplib::Request&, httplib::Response& res) {
    std::string matches;
    // Builds five matches with a comma before each but the first. Points run from 320 to 920 for
    // one pair and from 410 to 770 for the other.
    for (int i = 0; i < 5; ++i)
      matches += std::string(i ? "," : "") + R"({"scores":[{"player_name":"Ana e Bia","points":")" + std::to_string(150 * i + 320) +
                 R"("},{"player_name":"Caio e Duda","points":")" + std::to_string(90 * i + 410) + R"("}]})";
    res.set_content(R"({"gambling":{"game_name":"Buraco","matches":[)" + matches + "]}}", "application/json");
  });
  Open("Profile");
  ASSERT_TRUE(Shows("TRANCA"));
  Shoot("profile");
  // A largest offset above zero means that the content is taller than its view.
  auto scrollRange = [&](const char* name) {
    return app.engine().FindByName(name)->GetComponent<platform::ScrollView>()->MaxOffset();
  };
  EXPECT_GT(scrollRange("History"), 0);  // seven games do not fit: the list scrolls
  Tap("BURACO");
  ASSERT_TRUE(Shows("Partidas de Buraco"));
  Shoot("profile-popup");
  // Five matches are enough to make the popup's own list scroll too.
  EXPECT_GT(scrollRange("Matches"), 0);
}
