/*
 * Exercises the gate that limits how many callers hold a turn at once: the limit taken from the
 * core count, the order among waiters, and refusal when the queue is full or a wait runs out. The
 * threaded tests keep the sole turn themselves and watch Waiting() to know that a thread has
 * queued before they go on.
 */
#include "password_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tk::service {
namespace {

using std::chrono::milliseconds;

// Until `gate` has `count` waiting (bounded: a thread that never gets there fails the test).
void AwaitWaiting(PasswordGate& gate, std::size_t count) {
  for (int i = 0; i < 2000 && gate.Waiting() != count; ++i) std::this_thread::sleep_for(milliseconds(1));
  ASSERT_EQ(gate.Waiting(), count);
}

TEST(PasswordGateTest, HashesAtOnceAreHalfTheCoresFromOneToEight) {
  const std::vector<std::pair<unsigned, std::size_t>> cases = {{0, 1}, {1, 1}, {2, 1}, {4, 2}, {15, 7}, {16, 8}, {64, 8}};
  for (const auto& [cores, at_once] : cases) EXPECT_EQ(HashesAtOnce(cores), at_once) << cores << " cores";
}

TEST(PasswordGateTest, TurnsGoInTheOrderAsked) {
  PasswordGate gate(1, 8, std::chrono::seconds(30));
  std::optional<PasswordGate::Turn> first = gate.Enter();
  ASSERT_TRUE(first);
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 5; ++i) {
    waiters.emplace_back([&, i] {
      const auto turn = gate.Enter();
      // Recorded while the turn is still held, so the list follows the order of the turns.
      std::lock_guard lock(mutex);
      order.push_back(turn ? i : -1);
    });
    // Without this wait the threads could queue in any order, and 0 to 4 would prove nothing.
    AwaitWaiting(gate, static_cast<std::size_t>(i + 1));
  }
  first.reset();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PasswordGateTest, AFullQueueRefusesAtOnceAndAWaitEndsAtItsLimit) {
  PasswordGate gate(1, 1, milliseconds(100));
  const auto held = gate.Enter();
  ASSERT_TRUE(held);
  // `held` outlives this thread, so its wait can end only by the 100 ms limit.
  std::thread waiter([&] { EXPECT_FALSE(gate.Enter()); });
  AwaitWaiting(gate, 1);
  EXPECT_FALSE(gate.Enter());  // the queue holds one
  waiter.join();
  EXPECT_EQ(gate.Waiting(), 0u);
}

}  // namespace
}  // namespace tk::service
