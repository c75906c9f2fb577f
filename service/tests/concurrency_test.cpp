/*
 * Sets eight clients on one running service at once, then checks what it answered and stored. The
 * threads share only atomics and vectors in which each writes its own element, and results are
 * compared after every thread has been joined.
 */
#include <thread>

#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using ConcurrencyTest = ServiceTest;

constexpr int kClients = 8;

// Runs `work(i)` on kClients threads at once, each with its own connection to the service.
template <typename Work>
void InParallel(const ServiceProcess& service, Work work) {
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    // `work` and `service` are captured by reference, so all threads must be joined before this
    // function returns; `i` is copied because the loop goes on changing it.
    threads.emplace_back([&, i] {
      ServiceApi api(service.Client());
      work(api, i);
    });
  }
  for (auto& thread : threads) thread.join();
}

TEST_F(ConcurrencyTest, UsersWritingAtOnceEachKeepTheirOwnGames) {
  // Sized before the threads start, since growing a vector while they write would move their
  // elements.
  std::vector<std::vector<std::string>> saved(kClients);
  std::vector<std::string> tokens(kClients);
  InParallel(service_, [&](ServiceApi& api, int i) {
    tokens[i] = api.SignUp({.email = "jogador" + std::to_string(i) + "@example.com"});
    for (int game = 0; game < 5; ++game) saved[i].push_back(api.Save(tokens[i], SampleRecord()));
  });
  for (int i = 0; i < kClients; ++i) {
    const Reply list = api_.ListGames(tokens[i]);
    std::vector<std::string> listed;
    for (const auto& entry : list.json["gamblings"]) listed.push_back(entry["id"]);
    // Both sides are sorted as text, so only the set of ids counts and not the order of the list.
    std::sort(listed.begin(), listed.end());
    std::sort(saved[i].begin(), saved[i].end());
    EXPECT_EQ(listed, saved[i]);
  }
}

TEST_F(ConcurrencyTest, OnlyOneOfSimultaneousSignUpsWithOneEmailSucceeds) {
  std::atomic<int> created = 0;
  std::atomic<int> refused = 0;
  // Any other reply raises neither counter, so the checks for one success and seven refusals would
  // fail.
  InParallel(service_, [&](ServiceApi& api, int) {
    const Reply reply = api.CreateUser({});
    if (reply.json.contains("user_token")) {
      ++created;
    } else if (reply.json["message"] == nlohmann::json({{"email", {"Este e-mail já está cadastrado."}}})) {
      ++refused;
    }
  });
  EXPECT_EQ(created, 1);
  EXPECT_EQ(refused, kClients - 1);
}

}  // namespace
}  // namespace tk::service::testing
