// The app against servers that misbehave: a reply cut off mid-way, a server that never
// answers, a reply of 100 MB, invalid UTF-8, a redirect loop, text where a picture should be.
// Each request completes with an error or a refused reply, the app keeps running, and nothing
// from a failed reply is stored: the task bar's profile request leaves the stored settings as
// they were.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "core/app_core.h"
#include "core/app_config.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/xml/xml_document.h"
#include "reliability/misbehaving_server.h"
#include "shell/task_bar_template.h"
#include "startup/banners_modal.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

namespace {

namespace V2 = Vessora::Tallykeep::V2;
using platform::Settings;
using reliability::MisbehavingServer;

constexpr const char* kStoredKeys[] = {"UserToken", "Name", "Email", "Gender"};

struct Fault {
  const char* name;
  MisbehavingServer::Behaviour behaviour;
  // What the app logs once the request is over.
  const char* logged;
};

// Promises 1000 body bytes, sends 20 and returns, so the server closes the socket with the JSON
// still inside a string.
void CutOffMidReply(int fd, const std::atomic<bool>&) {
  MisbehavingServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{\"user\":{\"name\":\"Eva");
}

// Returning would close the connection, which is a different fault. Staying here until the server
// is destroyed leaves the client's own time limit to end the request.
void NeverAnswer(int, const std::atomic<bool>& stopping) {
  while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Streams 64 KiB pieces towards 104,857,600 bytes. A client that gives up early makes Send return
// false, which ends the loop long before the full size is written.
void HundredMegabytes(int fd, const std::atomic<bool>& stopping) {
  constexpr size_t kTotal = 100 * 1024 * 1024;
  if (!MisbehavingServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(kTotal) + "\r\n\r\n{\"user\":{\"name\":\""))
    return;
  const std::string chunk(64 * 1024, 'a');
  for (size_t sent = 0; sent < kTotal && !stopping; sent += chunk.size())
    if (!MisbehavingServer::Send(fd, chunk)) return;
}

// A complete, well-formed reply: the length is taken from `body`, so only the content or the
// status is at fault. Each line in `extraHeaders` must bring its own CRLF, because the next header
// follows directly.
void Answer(int fd, std::string_view status, std::string_view extraHeaders, std::string_view body) {
  MisbehavingServer::Send(fd, "HTTP/1.1 " + std::string(status) + "\r\nConnection: close\r\n" + std::string(extraHeaders) +
                                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body));
}

// Each row fails at a different stage. The invalid UTF-8 arrives inside otherwise well-formed
// JSON, the redirect gets the same answer for any path and so never ends, and the last row sends a
// usable profile that only its 500 status marks as failed.
const Fault kFaults[] = {
    {"CutOffMidReply", CutOffMidReply, ""},
    {"NeverAnswers", NeverAnswer, ""},
    {"HundredMegabytes", HundredMegabytes, "too large"},
    {"InvalidUtf8", [](int fd, const auto&) { Answer(fd, "200 OK", "", "{\"user\":{\"name\":\"\xff\xfe\",\"email\":\"x\xc3\"}}"); },
     "Profile Response: "},
    {"RedirectLoop", [](int fd, const auto&) { Answer(fd, "302 Found", "Location: /profile.json\r\n", ""); }, ""},
    {"HtmlInsteadOfJson", [](int fd, const auto&) { Answer(fd, "200 OK", "Content-Type: text/html\r\n", "<html><body>Erro</body></html>"); },
     "Profile Response: "},
    {"ServerErrorWithUser", [](int fd, const auto&) { Answer(fd, "500 Internal Server Error", "", "{\"user\":{\"name\":\"Eva\"}}"); }, ""},
};

class ReliabilityNetworkFaults : public testing::TestWithParam<Fault> {
 protected:
  ReliabilityNetworkFaults() {
    // Short limits so that the silent server's request ends quickly.
    platform::HttpClient::Shared().SetLimits({.connect = std::chrono::milliseconds(1000), .stall = std::chrono::seconds(1)});
    V2::AppConfig::Override("AnalyticsCollectUrl", "");
    app.Register("Bar", [](platform::Object& root) {
      V2::MakeTaskBar(root);
    });
  }
  // The client is shared by the whole process, so the short limits would otherwise carry over into
  // later tests.
  ~ReliabilityNetworkFaults() override { platform::HttpClient::Shared().SetLimits({}); }

  // Replies need Poll and the app needs frames, so both run on each pass. `done` is tested first,
  // and a condition that never holds gives false after 20 seconds instead of hanging the test.
  bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::HttpClient::Shared().Poll(5);
      app.backend.Frame();
    }
    return true;
  }

  test_support::TestApp app;
};

TEST_P(ReliabilityNetworkFaults, ProfileRequestEndsWithAnErrorAndStoresNothing) {
  MisbehavingServer server(GetParam().behaviour);
  V2::AppConfig::Override("VessoraRequestUrl", server.Url(""));
  // These values differ from those in the faulty replies, so a wrongly stored field shows. If the
  // 500 reply were accepted, for example, Name would change from "Ana" to "Eva".
  const std::string stored[] = {"t0k3n", "Ana", "ana@example.com", "Feminino"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Settings::SetString(kStoredKeys[i], stored[i]));
  const std::string before = Settings::GetString("Name");

  // Capturing starts before the screen loads, so a line logged early in the request is not missed.
  platform::LogCapture log;
  V2::StartAppCore(app.engine());
  app.engine().LoadScreenNow("Bar");
  const std::string logged = GetParam().logged;
  // The "Profile Response: " rows are looked for among all log lines, the other rows among the
  // errors only.
  ASSERT_TRUE(RunUntil([&] {
    return logged == "Profile Response: " ? log.Contains(logged) : log.ContainsError(logged);
  })) << log.All();
  // Half a second's worth of frames at 60 per second gives a late effect of the reply time to show
  // before the checks.
  app.backend.Frames(30);

  // Without this the test could pass with no request sent. It is a lower bound because a redirect
  // may open further connections.
  EXPECT_GE(server.Connections(), 1);
  EXPECT_FALSE(platform::HttpClient::Shared().Busy()) << "the request is still under way";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Settings::GetString(kStoredKeys[i]), stored[i]) << kStoredKeys[i];
  EXPECT_EQ(app.engine().CurrentScreenName(), "Bar");
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, ReliabilityNetworkFaults, testing::ValuesIn(kFaults), [](const auto& info) { return std::string(info.param.name); });

// Banners whose pictures are not pictures: each is logged and left out, the carousel still runs.
TEST(ReliabilityPictures, TextWherePicturesShouldBeIsLoggedAndSkipped) {
  test_support::TestApp app;
  test_support::LocalHttpServer server;
  // The binary entries give their length because they contain zero bytes, at which a plain C
  // string would end. The cut PNG is 16 bytes: signature 8, chunk length 4, chunk type 4. The huge
  // one is 29 and claims 2147483647 pixels each way with no pixel data behind it.
  const std::pair<const char*, std::string> notPictures[] = {
      {"/page.png", "<html>não é imagem</html>"},
      {"/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"/empty.png", ""},
      {"/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0", 29)},
      {"/cut.gif", std::string("GIF89a\xff\xff\xff\xff", 10)},
  };
  std::string feed = "<game>";
  for (const auto& [path, bytes] : notPictures) {
    // The handler keeps its own copy of the bytes. All entries are served as image/png, so the
    // header gives no hint that the content is wrong.
    server.Server().Get(path, [bytes = bytes](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "image/png"); });
    feed += "<item><image>" + server.Url(path) + "</image><link>https://example.com/</link></item>";
  }
  feed += "</game>";
  auto document = platform::XmlDocument::Parse(feed);
  ASSERT_TRUE(document);

  V2::BannersModal* modal = nullptr;
  // `modal` is set only when the engine builds the screen, so LoadScreenNow has to come before the
  // call to Init.
  app.Register("Banners", [&](platform::Object& root) {
    modal = &V2::MakeBannersModal(root);
  });
  V2::StartAppCore(app.engine());
  app.engine().LoadScreenNow("Banners");
  app.backend.Frames(2);
  platform::LogCapture log;
  modal->Init("Novidades", document->SelectSingleNode("game").SelectNodes("item"));
  auto countRefused = [&] {
    int refused = 0;
    for (const auto& line : log.Lines()) refused += line.text.find("not a picture") != std::string::npos;
    return refused;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // One refusal is expected for each of the five entries above; a new entry needs this number and
  // the one below raised. The deadline lets a missing refusal fail the check instead of looping
  // forever.
  while (countRefused() < 5 && std::chrono::steady_clock::now() < deadline) {
    platform::HttpClient::Shared().Poll(5);
    app.backend.Frame();
  }
  EXPECT_EQ(countRefused(), 5) << log.All();
  app.backend.Frames(30);
  EXPECT_EQ(app.engine().CurrentScreenName(), "Banners");
}

}  // namespace
