// On PostgreSQL, the cluster starts once before the first test and stops after the last; where
// it cannot run, every test is skipped with the reason.
#include <gtest/gtest.h>

#include "postgres_cluster.h"

namespace tk::service::testing {
namespace {

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!TestingOnPostgres()) return;
    try {
      SharedCluster();
    } catch (const PostgresUnavailable& unavailable) {
      GTEST_SKIP() << unavailable.what();
    }
  }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace
}  // namespace tk::service::testing
