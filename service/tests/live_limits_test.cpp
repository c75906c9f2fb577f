/*
 * Tests the limits on live tables: followers per table, the owner's sending rate and guesses at
 * codes per address. Followers are raw sockets that stay open without being read further, so
 * dozens can be held at once on one thread. The second half runs two service processes on one
 * PostgreSQL database and checks that events and the follower cap are shared between them; it is
 * skipped on other backends.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "live_support.h"
#include "protection_support.h"
#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using LiveLimitsTest = ServiceTest;

std::string Request(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

// A follower's stream held open on a raw connection; its reply's status line in `head`.
int OpenFollower(int port, const std::string& path, std::string& head) {
  // The descriptor passes to the caller, who has to close it, also when the stream was refused.
  const int fd = ConnectFrom("127.0.0.1", port);
  const std::string request = Request(path);
  // MSG_NOSIGNAL turns a connection closed by the service into an error return; otherwise SIGPIPE
  // could end the test program.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char status[12] = {};
  // "HTTP/1.1 200" is 12 characters. MSG_WAITALL waits for all of them, and a shorter read leaves
  // `head` empty so that it matches no status.
  head = recv(fd, status, sizeof status, MSG_WAITALL) == 12 ? std::string(status, 12) : "";
  return fd;
}

TEST_F(LiveLimitsTest, FollowersPerTableAreCapped) {
  const LiveTable table = OpenLiveTable(api_);
  const std::string path = "/live/" + table.code + "/events";
  std::vector<int> followers;
  for (int i = 0; i < 50; ++i) {
    std::string head;
    followers.push_back(OpenFollower(service_.Port(), path, head));
    // Reading each status before opening the next stream means that all 50 are admitted before the
    // 51st asks.
    ASSERT_EQ(head, "HTTP/1.1 200");
  }
  const Reply refused = api_.Get(path);
  ExpectMessage(refused, 429);
  EXPECT_EQ(refused.retry_after, "30");
  // Other tables and polling stay open.
  const LiveTable other = OpenLiveTable(api_);
  // Same address, different table: the cap belongs to the table and not to the client.
  EXPECT_EQ(StatusOfRequestFrom("127.0.0.1", service_.Port(), Request("/live/" + other.code + "/events")), 200);
  EXPECT_EQ(api_.Get(path + ".json").status, 200);
  // A stop closes the streams that are open rather than waiting for them.
  EXPECT_EQ(service_.Stop(), 0);
  // Closed only after the stop, so the service had to end streams whose clients were still
  // connected.
  for (int fd : followers) close(fd);
}

TEST_F(LiveLimitsTest, AnOwnerSendingTooFastWaits) {
  const LiveTable table = OpenLiveTable(api_);
  int stored = 0;
  // Status 0 means no refusal so far, and the loop below runs on that.
  Reply refused;
  // Bounded well past the burst, so that a slow machine (refilling as it goes) still runs dry.
  for (int seq = 1; seq <= 300 && refused.status == 0; ++seq) {
    const Reply reply = SendPoint(api_, table, seq);
    if (reply.status == 201) ++stored;
    if (reply.status == 429) refused = reply;
  }
  ExpectMessage(refused, 429);
  EXPECT_EQ(refused.retry_after, "1");
  EXPECT_GE(stored, 30);
  // The page must hold exactly as many events as got a 201, so a refused event was not stored.
  EXPECT_EQ(api_.Get("/live/" + table.code + "/events.json").json["events"].size(), static_cast<std::size_t>(stored));
}

TEST_F(LiveLimitsTest, GuessingCodesIsLimitedPerAddress) {
  const LiveTable table = OpenLiveTable(api_);
  const std::string known = "/live/" + table.code + "/events.json";
  // Ten wrong codes, ZZZZZ2 to ZZZZZB, use up the allowance with plain 404s; the eleventh guess is
  // the first to be held back.
  for (int i = 0; i < 10; ++i) ExpectMessage(api_.Get("/live/ZZZZZ" + std::string(1, "23456789AB"[i]) + "/events.json"), 404);
  const Reply refused = api_.Get("/live/ZZZZZZ/events.json");
  ExpectMessage(refused, 429);
  EXPECT_EQ(refused.retry_after, "5");
  // Once over, even a good code waits, so a guess that hits cannot be told apart.
  EXPECT_EQ(api_.Get(known).status, 429);
  // A second loopback address reads the same table at once, so the limit follows the address and
  // not the code.
  EXPECT_EQ(StatusOfRequestFrom("127.0.0.2", service_.Port(), Request(known)), 200);
}

// Two instances on one new database of the shared test cluster.
class LiveTableInstances : public ::testing::Test {
 protected:
  // A skip here also skips the test body, so the tests may dereference the two optionals
  // unchecked.
  void SetUp() override {
    if (!TestingOnPostgres()) GTEST_SKIP() << "instances share a PostgreSQL database (run on PostgreSQL)";
    const std::string url = SharedCluster().NewDatabase();
    // The temporary stream closes at the end of the statement, so both files are complete before a
    // service starts and looks for its database.
    for (const TempDir* data : {&first_data_, &second_data_}) std::ofstream(data->Path() / "database-url") << url;
    first_.emplace(first_data_.Path());
    second_.emplace(second_data_.Path());
  }

  // Members are destroyed in reverse order, so the processes end before their folders are removed.
  TempDir first_data_;
  TempDir second_data_;
  // Optional because a process starts on construction, which has to wait until `SetUp` has written
  // the address file.
  std::optional<ServiceProcess> first_;
  std::optional<ServiceProcess> second_;
};

TEST_F(LiveTableInstances, AFollowerOfAnotherInstanceGetsEveryEvent) {
  ServiceProcess& follower_side = *second_;
  ServiceApi owner(first_->Client());
  const LiveTable table = OpenLiveTable(owner);
  ExpectJson(SendPoint(owner, table, 1), 201);

  std::promise<void> connected;
  auto live = std::async(std::launch::async, [&] {
    return Follow(follower_side.Client(), "/live/" + table.code + "/events", {}, [&](const auto& events) {
      if (events.size() == 1) connected.set_value();
      return false;
    });
  });
  // Once event 1 has arrived the stream is known to be open, so the later events must cross from
  // one instance to the other live.
  connected.get_future().wait();
  for (int seq = 2; seq <= 5; ++seq) ExpectJson(SendPoint(owner, table, seq), 201);
  ExpectJson(SendLiveEvent(owner, table, R"({"seq":6,"type":"end"})"), 201);
  const auto events = live.get();
  // Event 6 counts here because its name on the stream is not "end"; only the closing event after
  // it is left out.
  EXPECT_EQ(IdsOf(events), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(events.back().name, "end");
}

TEST_F(LiveTableInstances, FollowersPerTableAreCappedOnAllInstancesTogether) {
  ServiceProcess& first = *first_;
  ServiceProcess& second = *second_;
  ServiceApi owner(first.Client());
  const LiveTable table = OpenLiveTable(owner);
  const std::string path = "/live/" + table.code + "/events";
  std::vector<int> followers;
  for (int i = 0; i < 50; ++i) {
    std::string head;
    // Even turns go to the first instance and odd ones to the second, 25 each. Neither holds 50
    // itself, so a refusal proves a common count.
    followers.push_back(OpenFollower(i % 2 == 0 ? first.Port() : second.Port(), path, head));
    ASSERT_EQ(head, "HTTP/1.1 200") << "follower " << i;
  }
  for (const ServiceProcess* side : {&first, &second}) {
    const Reply refused = ServiceApi(side->Client()).Get(path);
    ExpectMessage(refused, 429);
  }
  // One leaves the first instance (noticed there when an event fails to reach it): then the
  // second admits one.
  close(followers.front());
  followers.erase(followers.begin());
  std::string head;
  // Up to 25 rounds of 200 ms, about five seconds. Each point gives the first instance something
  // to write to the closed connection, which is how it notices the departure.
  for (int seq = 1; seq <= 25 && head != "HTTP/1.1 200"; ++seq) {
    ExpectJson(SendPoint(owner, table, seq), 201);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int fd = OpenFollower(second.Port(), path, head);
    if (head == "HTTP/1.1 200") followers.push_back(fd);
    else close(fd);
  }
  EXPECT_EQ(head, "HTTP/1.1 200");
  // The newcomer took the freed place, so the table is full again, on the first instance too.
  EXPECT_EQ(ServiceApi(first.Client()).Get(path).status, 429);
  for (int fd : followers) close(fd);
}

}  // namespace
}  // namespace tk::service::testing
