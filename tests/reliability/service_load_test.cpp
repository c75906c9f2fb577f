// The real service under many clients at once (sign-in, upload, list, fetch), and killed with
// SIGKILL in the middle of that load: no request fails, and every upload it acknowledged can be
// fetched afterwards, also after the restart. Three instances on one PostgreSQL database under
// the same mix, each request to any of them: every instance lists every acknowledged upload.
// TK_LONG_LOAD=1 runs the long size (200 clients, 60 s) instead of the CI size (32 clients, 10 s).
// The clients send as fast as they are answered (a closed loop: the most the service takes)
// unless TK_LOAD_RATE=N paces them to N requests/s in all (an open loop: latency at that rate);
// TK_LOAD_SECONDS=S runs S seconds instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "postgres_cluster.h"
#include "reliability/service_runner.h"
#include "service_process.h"
#include "support/test_app.h"

namespace {

using Clock = std::chrono::steady_clock;
using reliability::ServiceRunner;

struct LoadSize {
  int clients;
  std::chrono::seconds duration;
  // Requests/s offered by all clients together, each client on a schedule of its own; 0: each
  // sends its next request as soon as the last is answered.
  double rate = 0;
};

LoadSize SizeFromEnvironment() {
  const char* longRun = std::getenv("TK_LONG_LOAD");
  LoadSize size{32, std::chrono::seconds(10)};
  if (longRun && std::string(longRun) == "1") size = {200, std::chrono::seconds(60)};
  if (const char* rate = std::getenv("TK_LOAD_RATE")) size.rate = std::atof(rate);
  if (const char* seconds = std::getenv("TK_LOAD_SECONDS")) size.duration = std::chrono::seconds(std::atoi(seconds));
  return size;
}

const std::string kRecord =
    R"({"game":"truco","type":"bestof","num_matches":3,"type_players":"doubles","num_players":4,)"
    R"("players":["Ana e Bia","Caio e Duda"],"matches":[)"
    R"({"time":"00:07:45","scores":[{"player":0,"points":12},{"player":1,"points":7}]}]})";
const char* kForm = "application/x-www-form-urlencoded";
const std::string kPassword = "segredo1";

// One simulated user: its account, its connection and what the service acknowledged to it.
struct LoadClient {
  std::string email;
  std::string token;
  std::vector<std::string> acknowledged;
};

// The new account's token, or why there is none in `failure`.
std::string SignUp(httplib::Client& client, const std::string& email, std::string& failure) {
  httplib::Params form{{"name", "Jogador"}, {"email", email}, {"password", kPassword}, {"gender", ""}, {"birthday", "0000-00-00"}};
  const Clock::time_point start = Clock::now();
  auto reply = client.Post("/create-user.json", form);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  if (!reply) failure = "sign-up: " + httplib::to_string(reply.error()) + " after " + std::to_string(waited) + " ms";
  else if (reply->status != 201) failure = "sign-up: " + std::to_string(reply->status) + " " + reply->body;
  else return nlohmann::json::parse(reply->body).value("user_token", "");
  return {};
}

// Latencies and failures of every request, from all client threads, by kind of request.
class LoadRecord {
 public:
  // `late`: how long after its scheduled start the request was sent (0 in a closed loop).
  void Add(Clock::duration latency, Clock::duration late, bool ok, const std::string& what) {
    std::lock_guard lock(mutex_);
    latencies_.push_back(latency);
    late_.push_back(late);
    byKind_[what].push_back(latency);
    if (!ok) AddFailure(what);
  }
  void Fail(const std::string& what) {
    std::lock_guard lock(mutex_);
    AddFailure(what);
  }
  int Failures() const { return failureCount_; }
  std::vector<std::string> FirstFailures() const { return failures_; }
  size_t Requests() const { return latencies_.size(); }
  double PercentileMs(double p) { return Percentile(latencies_, p); }
  // p50/p99 of each kind; the p99 of the kinds other than sign-in (whose password hash is slow
  // by design); how late requests were sent, which shows the clients falling behind.
  std::string ByKind() {
    std::vector<Clock::duration> others;
    std::ostringstream text;
    text << "p50/p99 ms:";
    for (const std::string what : {"sign-in", "upload", "list", "fetch"}) {
      std::vector<Clock::duration>& kind = byKind_[what];
      text << " " << what << " " << Percentile(kind, 0.50) << "/" << Percentile(kind, 0.99) << " (" << kind.size() << ")";
      if (what != "sign-in") others.insert(others.end(), kind.begin(), kind.end());
    }
    text << "; upload, list and fetch p99 " << Percentile(others, 0.99) << " ms; sent late p99 "
         << Percentile(late_, 0.99) << " ms";
    return text.str();
  }

 private:
  void AddFailure(const std::string& what) {
    if (failures_.size() < 10) failures_.push_back(what);
    ++failureCount_;
  }
  static double Percentile(std::vector<Clock::duration>& latencies, double p) {
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) return 0;
    auto at = latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()))];
    return std::chrono::duration<double, std::milli>(at).count();
  }

  std::mutex mutex_;
  std::vector<Clock::duration> latencies_;
  std::vector<Clock::duration> late_;
  std::map<std::string, std::vector<Clock::duration>> byKind_;
  std::vector<std::string> failures_;
  int failureCount_ = 0;
};

// One request of the mix; false when the service answered anything but what the app expects.
bool OneRequest(httplib::Client& client, LoadClient& user, std::mt19937& random, std::string& what) {
  httplib::Headers withToken{{"UserToken", user.token}};
  int pick = std::uniform_int_distribution<int>(0, 99)(random);
  if (pick < 5) {
    what = "sign-in";
    auto reply = client.Post("/authenticate.json", httplib::Params{{"email", user.email}, {"password", kPassword}});
    if (!reply || reply->status != 200) return false;
    std::string token = nlohmann::json::parse(reply->body).value("user_token", "");
    if (token.empty()) return false;
    user.token = token;
    return true;
  }
  if (pick < 45 || user.acknowledged.empty()) {
    what = "upload";
    auto reply = client.Post("/gambling.json", withToken, kRecord, kForm);
    if (!reply || reply->status != 201) return false;
    user.acknowledged.push_back(nlohmann::json::parse(reply->body).at("id").get<std::string>());
    return true;
  }
  if (pick < 70) {
    what = "list";
    auto reply = client.Get("/gambling.json", withToken);
    return reply && reply->status == 200;
  }
  what = "fetch";
  const std::string& id = user.acknowledged[std::uniform_int_distribution<size_t>(0, user.acknowledged.size() - 1)(random)];
  auto reply = client.Get("/gambling/" + id + ".json", withToken);
  return reply && reply->status == 200;
}

double UploadsPerSecond(const std::vector<LoadClient>& users, const LoadSize& size) {
  size_t uploads = 0;
  for (const LoadClient& user : users) uploads += user.acknowledged.size();
  return static_cast<double>(uploads) / static_cast<double>(size.duration.count());
}

// One connection to each service the mix's requests go to.
using Connect = std::function<std::vector<httplib::Client>()>;

std::vector<httplib::Client> OneConnection(httplib::Client client) {
  std::vector<httplib::Client> clients;
  clients.push_back(std::move(client));
  return clients;
}

// The mix: each user signs up, then, once all have, sends requests of the mix for
// `size.duration`, each to any of its connections. In the open loop a user's requests start
// at Poisson-spaced times of its own schedule, whatever the service does, and each is timed
// from its scheduled start: a user still waiting for a reply sends its next request late, and
// that wait counts (timing from the actual send would hide it).
void RunMix(const LoadSize& size, const std::string& emailPrefix, const Connect& connect,
            std::vector<LoadClient>& users, LoadRecord& record) {
  users.resize(size.clients);
  Clock::time_point start;
  Clock::time_point end;
  std::barrier signedUp(size.clients, [&]() noexcept {
    start = Clock::now();
    end = start + size.duration;
  });
  std::vector<std::thread> threads;
  for (int i = 0; i < size.clients; ++i) {
    threads.emplace_back([&, i] {
      std::vector<httplib::Client> clients = connect();
      std::mt19937 random(i);
      LoadClient& user = users[i];
      user.email = emailPrefix + std::to_string(i) + "@example.com";
      std::string failure;
      user.token = SignUp(clients[i % clients.size()], user.email, failure);
      if (user.token.empty()) {
        record.Fail(failure);
        signedUp.arrive_and_drop();
        return;
      }
      signedUp.arrive_and_wait();
      std::exponential_distribution<double> gap(size.rate > 0 ? size.rate / size.clients : 1);
      std::uniform_int_distribution<size_t> anyClient(0, clients.size() - 1);
      Clock::time_point due = start;
      for (;;) {
        if (size.rate > 0) due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gap(random)));
        else due = Clock::now();
        if (due >= end) break;
        std::this_thread::sleep_until(due);
        std::string what;
        const Clock::time_point sent = Clock::now();
        const bool ok = OneRequest(clients[anyClient(random)], user, random, what);
        record.Add(Clock::now() - due, sent - due, ok, what);
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

// The mix's figures, as bench/service_mix_bench.sh reads them.
std::string Summary(const std::string& where, const LoadSize& size, LoadRecord& record,
                    const std::vector<LoadClient>& users) {
  std::ostringstream text;
  text << "[ load     ] " << where << size.clients << " clients, " << size.duration.count() << " s, ";
  if (size.rate > 0) text << "open loop at " << size.rate << " requests/s";
  else text << "closed loop";
  text << ": " << record.Requests() << " requests, p50 " << record.PercentileMs(0.50) << " ms, p99 "
       << record.PercentileMs(0.99) << " ms, " << UploadsPerSecond(users, size) << " acknowledged uploads/s\n"
       << "[ load     ] " << record.ByKind() << "\n";
  return text.str();
}

// The service's own lines about failed requests (the first few).
std::string InternalErrors(const std::string& log) {
  std::string lines;
  std::istringstream in(log);
  int kept = 0;
  for (std::string line; std::getline(in, line) && kept < 5;)
    if (line.rfind("error in", 0) == 0) lines += line + "\n", ++kept;
  return lines;
}

class ReliabilityServiceLoad : public testing::Test {
 protected:
  ~ReliabilityServiceLoad() override {
    service.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Every acknowledged upload of every client is fetchable by its owner.
  void ExpectEveryAcknowledgedUploadIsThere(const std::vector<LoadClient>& users) {
    httplib::Client client = service.Client();
    size_t checked = 0;
    for (const LoadClient& user : users) {
      for (const std::string& id : user.acknowledged) {
        auto reply = client.Get("/gambling/" + id + ".json", httplib::Headers{{"UserToken", user.token}});
        ASSERT_TRUE(reply) << "no reply for game " << id;
        EXPECT_EQ(reply->status, 200) << "lost upload " << id << " of " << user.email;
        ++checked;
      }
    }
    std::cout << "[ load     ] " << checked << " acknowledged uploads fetched back\n";
  }

  std::filesystem::path folder = test_support::FreshTempDir("tk-load");
  ServiceRunner service{folder};
};

TEST_F(ReliabilityServiceLoad, ManyClientsAtOnceGetNoErrorsAndLoseNoUpload) {
  const LoadSize size = SizeFromEnvironment();
  std::vector<LoadClient> users;
  LoadRecord record;
  RunMix(size, "carga", [&] { return OneConnection(service.Client()); }, users, record);
  std::cout << Summary("", size, record, users);
  EXPECT_EQ(record.Failures(), 0) << testing::PrintToString(record.FirstFailures()) << "\n"
                                  << InternalErrors(service.Log());
  ExpectEveryAcknowledgedUploadIsThere(users);
}

// The open loop itself, at the CI size whatever the environment asks: the clients together
// offer the rate asked for.
TEST_F(ReliabilityServiceLoad, ClientsOnAScheduleOfferTheirRateAndGetNoErrors) {
  const LoadSize size{32, std::chrono::seconds(3), 320};
  std::vector<LoadClient> users;
  LoadRecord record;
  RunMix(size, "agenda", [&] { return OneConnection(service.Client()); }, users, record);
  std::cout << Summary("", size, record, users);
  const double offered = size.rate * static_cast<double>(size.duration.count());
  EXPECT_NEAR(static_cast<double>(record.Requests()), offered, 0.2 * offered);
  EXPECT_EQ(record.Failures(), 0) << testing::PrintToString(record.FirstFailures()) << "\n"
                                  << InternalErrors(service.Log());
  ExpectEveryAcknowledgedUploadIsThere(users);
}

TEST_F(ReliabilityServiceLoad, KilledUnderLoadAndRestartedKeepsEveryAcknowledgedUpload) {
  const int clients = 16;
  std::vector<LoadClient> users(clients);
  std::atomic<int> acknowledged = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client client = service.Client();
      LoadClient& user = users[i];
      user.email = "queda" + std::to_string(i) + "@example.com";
      std::string failure;
      user.token = SignUp(client, user.email, failure);
      // Uploads until the service is gone; only the acknowledged ones count.
      while (!user.token.empty()) {
        auto reply = client.Post("/gambling.json", httplib::Headers{{"UserToken", user.token}}, kRecord, kForm);
        if (!reply || reply->status != 201) return;
        user.acknowledged.push_back(nlohmann::json::parse(reply->body).at("id").get<std::string>());
        ++acknowledged;
      }
    });
  }
  while (acknowledged < 200) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  service.Kill();
  for (auto& thread : threads) thread.join();

  service.Start();
  std::cout << "[ load     ] killed after " << acknowledged << " acknowledged uploads\n";
  ExpectEveryAcknowledgedUploadIsThere(users);
}

TEST(ReliabilityServiceInstances, ThreeInstancesOnOneDatabaseEachListEveryAcknowledgedUpload) {
  using namespace tk::service::testing;
  std::optional<PostgresCluster> cluster;
  try {
    cluster.emplace();
  } catch (const PostgresUnavailable& unavailable) {
    GTEST_SKIP() << unavailable.what();
  }
  const std::string url = cluster->NewDatabase();
  std::vector<std::unique_ptr<TempDir>> folders;
  std::vector<std::unique_ptr<ServiceProcess>> instances;
  for (int i = 0; i < 3; ++i) {
    folders.push_back(std::make_unique<TempDir>());
    std::ofstream(folders.back()->Path() / "database-url") << url;
    instances.push_back(std::make_unique<ServiceProcess>(folders.back()->Path()));
  }
  const LoadSize size = SizeFromEnvironment();
  std::vector<LoadClient> users;
  LoadRecord record;
  RunMix(size, "instancias", [&] {
    std::vector<httplib::Client> clients;
    for (const auto& instance : instances) {
      clients.push_back(instance->Client());
      // As patient as the app and the single-instance load test: 30 s for a reply.
      clients.back().set_keep_alive(true);
      clients.back().set_read_timeout(30);
    }
    return clients;
  }, users, record);
  std::cout << Summary("3 instances, ", size, record, users);
  EXPECT_EQ(record.Failures(), 0) << testing::PrintToString(record.FirstFailures());

  // The whole list, as each instance keeps it, holds every upload acknowledged by any of them.
  size_t checked = 0;
  for (const auto& instance : instances) {
    httplib::Client client = instance->Client();
    for (const LoadClient& user : users) {
      auto reply = client.Get("/gambling.json", httplib::Headers{{"UserToken", user.token}});
      ASSERT_TRUE(reply && reply->status == 200);
      std::set<std::string> listed;
      const nlohmann::json list = nlohmann::json::parse(reply->body);
      for (const auto& game : list["gamblings"]) listed.insert(game["id"]);
      for (const std::string& id : user.acknowledged) {
        EXPECT_TRUE(listed.contains(id)) << "upload " << id << " of " << user.email << " missing on port "
                                         << instance->Port();
        ++checked;
      }
    }
  }
  std::cout << "[ load     ] " << checked << " acknowledged uploads found in the lists of all 3 instances\n";
}

}  // namespace
