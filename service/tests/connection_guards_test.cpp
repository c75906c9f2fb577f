#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "protection_support.h"
#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using ConnectionGuardsTest = ServiceTest;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
constexpr bool kSanitizedBuild = __has_feature(address_sanitizer);
#else
constexpr bool kSanitizedBuild = false;
#endif

constexpr const char* kFeedRequest = "GET /mobilegames/banners.xml HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
// Far more than the kernel holds for a narrow connection (ConnectFrom) on either side.
constexpr std::size_t kLargeFileBytes = 512 * 1024;

// The same guards over plain TCP and over TLS (--tls-cert), where the handshake is part of the
// first request's head.
class ConnectionGuardsOverTransportTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Tls() const { return GetParam(); }
  std::vector<std::string> Options() {
    std::ofstream(site_.Path() / "large.wasm") << std::string(kLargeFileBytes, 'w');
    std::vector<std::string> options = {"--web-dir", site_.Path().string()};
    if (!Tls()) return options;
    const TestCertificate files = WriteTestCertificate(certificates_.Path());
    options.insert(options.end(), {"--tls-cert", files.certificate.string(), "--tls-key", files.key.string()});
    return options;
  }
  int FeedStatusFrom(const std::string& from) {
    return StatusOfRequestFrom(from, service_.Port(), kFeedRequest, Tls());
  }

  TempDir certificates_;
  TempDir site_;
  TempDir data_;
  ServiceProcess service_{data_.Path(), "127.0.0.1:0", Options()};
};

INSTANTIATE_TEST_SUITE_P(PlainAndTls, ConnectionGuardsOverTransportTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST_P(ConnectionGuardsOverTransportTest, ClientsTricklingTheirRequestHeadAreCutAtTheDeadline) {
  std::vector<std::unique_ptr<TestConnection>> tricklers;
  for (int i = 0; i < 40; ++i) {
    // Over TLS, half of them trickle the handshake itself: a record's header, then its body a
    // byte at a time.
    const bool in_handshake = Tls() && i % 2 == 1;
    tricklers.push_back(std::make_unique<TestConnection>("127.0.0.1", service_.Port(), Tls() && !in_handshake));
    ASSERT_TRUE(tricklers.back()->Open());
    ASSERT_TRUE(tricklers.back()->Send(in_handshake ? std::string_view("\x16\x03\x01\x02\x00", 5)
                                                    : "GET /profile.json HTTP/1.1\r\n"));
  }
  // A byte every 2 s, each within the per-read time-out; the head never ends.
  const auto start = std::chrono::steady_clock::now();
  std::size_t cut = 0;
  while (cut < tricklers.size() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    cut = 0;
    for (const auto& trickler : tricklers) {
      // Cut: the service answered (a 400) or closed the connection.
      if (trickler->Cut() || !trickler->Send("X")) ++cut;
    }
    EXPECT_EQ(FeedStatusFrom("127.0.0.1"), 200);
  }
  EXPECT_EQ(cut, tricklers.size()) << "connections still open after 20 s";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
}

TEST_P(ConnectionGuardsOverTransportTest, ClientsThatStopReadingTheirRepliesAreCutAndTheirThreadsFreed) {
  // As many as one address may hold, each asking for a large file and never reading it. (In a
  // sanitized build on two cores, opening them over TLS outlasts the write time-out, so the
  // test does not ask whether the address is full while they stand still.)
  std::vector<std::unique_ptr<TestConnection>> stalled;
  for (int i = 0; i < 384; ++i) {
    stalled.push_back(std::make_unique<TestConnection>("127.0.0.5", service_.Port(), Tls(), true));
    ASSERT_TRUE(stalled.back()->Open());
    ASSERT_TRUE(stalled.back()->Send("GET /app/large.wasm HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  // Others are served meanwhile...
  EXPECT_EQ(FeedStatusFrom("127.0.0.1"), 200);
  // ...and each stalled client is reset once a write has waited the whole time-out, its reply
  // short. The kernel may still let a few bytes through to a client that reads nothing, so the
  // last can go a few time-outs later.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto all_reset = [&] { return std::all_of(stalled.begin(), stalled.end(), [](const auto& c) { return c->Reset(); }); };
  while (!all_reset() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(all_reset());
  // Their threads and their places in the address's bound are free again.
  EXPECT_EQ(FeedStatusFrom("127.0.0.5"), 200);
  for (const auto& client : stalled) EXPECT_LT(client->BytesUntilClosed(), kLargeFileBytes);
}

TEST_P(ConnectionGuardsOverTransportTest, OneAddressHoldsOnlySoManyConnectionsAndOthersAreStillServed) {
  std::vector<std::unique_ptr<TestConnection>> held;
  for (int i = 0; i < 384; ++i) {
    held.push_back(std::make_unique<TestConnection>("127.0.0.3", service_.Port(), false));
    ASSERT_TRUE(held.back()->Open());
    // A head (or a handshake) begun, so each holds its thread.
    held.back()->Send(Tls() ? "\x16" : "G");
  }
  // Let the service take up every held connection before the one past the bound.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Over TLS the connection past the bound is closed before any handshake.
  EXPECT_EQ(FeedStatusFrom("127.0.0.3"), Tls() ? 0 : 503);
  EXPECT_EQ(FeedStatusFrom("127.0.0.4"), 200);
}

// A reply's head is held back for its body; the interim 100 Continue must still go out before
// the service waits for the body it invites.
TEST_P(ConnectionGuardsOverTransportTest, AClientWaitingForContinueGetsItBeforeSendingItsBody) {
  TestConnection client("127.0.0.1", service_.Port(), Tls());
  ASSERT_TRUE(client.Send("POST /gambling.json HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                          "Content-Length: 2\r\nConnection: close\r\n\r\n"));
  EXPECT_EQ(client.ReplyStatus(), 100);
  ASSERT_TRUE(client.Send("{}"));
  EXPECT_EQ(client.ReplyStatus(), 401);
}

TEST_F(ConnectionGuardsTest, ControlCharactersInAPathCannotForgeALogLine) {
  api_.Get("/x%0aGET%20/profile.json%20200%0d%1b[31m%5c");
  ASSERT_EQ(service_.Stop(), 0);
  const std::string log = ServiceLog();
  EXPECT_EQ(log.find("\nGET /profile.json 200"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\r'), std::string::npos);
  EXPECT_NE(log.find("GET /x\\x0aGET /profile.json 200\\x0d\\x1b[31m\\x5c 404"), std::string::npos) << log;
}

TEST_F(ConnectionGuardsTest, EveryReplyForbidsCachingAndTypeGuessing) {
  const std::string token = api_.SignUp({});
  const Reply replies[] = {
      api_.Profile(token),
      api_.ListGames(token),
      api_.Profile("nada"),
      api_.Get("/nothing-here"),
      api_.Get("/mobilegames/banners.xml"),
      api_.Get("/mobilegames/banners/placar.png"),
      api_.Upload(token, std::string(2 * 1024 * 1024, ' ')),
      api_.Get("/" + std::string(9000, 'a')),
  };
  for (const Reply& reply : replies) {
    SCOPED_TRACE(std::to_string(reply.status) + " " + reply.content_type);
    EXPECT_EQ(reply.cache_control, "no-store");
    EXPECT_EQ(reply.content_type_options, "nosniff");
  }
}

TEST_F(ConnectionGuardsTest, TheDataFolderAndDatabaseFilesAreTheServicesAlone) {
  api_.SignUp({});
  struct stat info {};
  ASSERT_EQ(stat(data_.Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  if (TestingOnPostgres()) return;
  for (const char* file : {"tallykeep.sqlite3", "tallykeep.sqlite3-wal", "tallykeep.sqlite3-shm"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(stat((data_.Path() / file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

TEST_F(ConnectionGuardsTest, AnalyticsHitsAreLimitedPerAddress) {
  int stored = 0;
  int limited = 0;
  for (int i = 0; i < 150; ++i) {
    const Reply reply =
        api_.PostForm("/collect", {}, {{"v", "1"}, {"tid", "UA-1"}, {"cid", "c"}, {"t", "event"}, {"ec", "Jogo"},
                                       {"ea", "Toque"}});
    if (reply.status == 200) ++stored;
    if (reply.status == 429) {
      ++limited;
      EXPECT_EQ(reply.retry_after, "1");
    }
  }
  EXPECT_EQ(stored + limited, 150);
  EXPECT_GE(stored, 60);
  EXPECT_GT(limited, 0);
  EXPECT_EQ(api_.Get("/analytics/summary.json").json["events"][0]["count"], stored);
}

TEST_F(ConnectionGuardsTest, ConcurrentPasswordHashesAreBoundedInNumberAndMemory) {
  // Fewer than one address may hold open at once, so every client is answered by the hash
  // bound alone, yet far more than can hash at once.
  constexpr int kClients = 300;
  std::vector<std::thread> clients;
  std::atomic<int> created = 0;
  std::atomic<int> busy = 0;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client client = service_.Client();
      client.set_read_timeout(std::chrono::seconds(60));
      ServiceApi api(std::move(client));
      try {
        const Reply reply = api.CreateUser({.email = "massa" + std::to_string(i) + "@example.com"});
        if (reply.status == 201) ++created;
        if (reply.status == 503 && reply.retry_after == "1") ++busy;
      } catch (const std::runtime_error&) {
        // Counted as neither: the check below fails.
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(created + busy, kClients);
  // Each hash takes 19 MiB: unbounded, 300 at once would take gigabytes.
  std::ifstream status("/proc/" + std::to_string(service_.Pid()) + "/status");
  long peak_kb = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) peak_kb = std::stol(line.substr(6));
  }
  EXPECT_GT(peak_kb, 0);
  // Under AddressSanitizer the service's memory holds its shadow and quarantine as well.
  if (!kSanitizedBuild) EXPECT_LT(peak_kb, 600 * 1024);
  EXPECT_EQ(api_.CreateUser({.email = "depois@example.com"}).status, 201);
}

}  // namespace
}  // namespace tk::service::testing
