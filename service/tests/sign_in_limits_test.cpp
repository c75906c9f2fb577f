/*
 * Exercises sign-in limits, token expiry and the purge at start-up through the service's replies,
 * with a clock that the tests move by hand so that waits of minutes or weeks take no real time.
 * Each case starts a service at the same fixed second, signs up an account and then advances the
 * clock by exact amounts, often to land on either side of a limit. Where a reply cannot show the
 * effect, rows in the service's tables are counted instead.
 */
#include <gtest/gtest.h>

#include "protection_support.h"

namespace tk::service::testing {
namespace {

constexpr std::int64_t kStart = 1'800'000'000;

class SignInLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { api_.SignUp({}); }
  Reply Attempt(const std::string& password, const std::string& email = "ana@example.com") {
    return api_.Authenticate(email, password);
  }

  ClockedService service_{kStart};
  // Must stay below service_, because members are built in this order and Api() is called on the
  // finished service.
  ServiceApi api_ = service_.Api();
};

// The wait is compared as exact text, so a refusal that is one second off fails too.
void ExpectLimited(const Reply& reply, const std::string& retry_after) {
  EXPECT_EQ(reply.status, 429) << reply.text;
  EXPECT_EQ(reply.retry_after, retry_after);
  EXPECT_TRUE(reply.json["message"].get<std::string>().starts_with("Muitas tentativas")) << reply.text;
  EXPECT_FALSE(reply.json.contains("user_token"));
}

TEST_F(SignInLimitsTest, FiveFailuresMakeTheAccountWaitAGrowingDelayAndTwentyLockItForAQuarterHour) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Attempt("errada-" + std::to_string(i)).status, 200);
  // Even the right password waits now: the delay is not a hint that it was right.
  ExpectLimited(Attempt("segredo1"), "15");
  // 15 - 14 leaves 1 second: the refused attempt in between did not restart the wait.
  service_.Advance(14);
  ExpectLimited(Attempt("segredo1"), "1");
  // At exactly 15 seconds the password is judged again; this sixth failure raises the wait to 30.
  service_.Advance(1);
  EXPECT_EQ(Attempt("errada-5").json["message"], "E-mail ou senha incorretos.");
  ExpectLimited(Attempt("segredo1"), "30");

  // Through each delay to the twentieth failure.
  for (int failures = 6; failures < 20; ++failures) {
    // 600 seconds outlasts each delay met here, so the attempts are judged, not refused. Six
    // failures came before and the loop adds 14, which makes 20.
    service_.Advance(600);
    ASSERT_EQ(Attempt("errada").json["message"], "E-mail ou senha incorretos.") << failures;
  }
  ExpectLimited(Attempt("segredo1"), "900");
  service_.Advance(899);
  ExpectLimited(Attempt("segredo1"), "1");
  service_.Advance(1);
  EXPECT_TRUE(Attempt("segredo1").json.contains("user_token"));
  // Success forgets the account's failures; the address's stay, or signing in to an account of
  // one's own would reset them.
  EXPECT_EQ(CountRows(service_.Data(), "sign_in_failures"), 1);
}

TEST_F(SignInLimitsTest, FailuresFromOneAddressOnManyEmailsLimitThatAddress) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Attempt("errada", "ninguem" + std::to_string(i) + "@example.com").json["message"],
              "E-mail ou senha incorretos.");
  }
  // The account itself never failed; the address did.
  ExpectLimited(Attempt("segredo1"), "15");
}

TEST_F(SignInLimitsTest, UnknownEmailsAreAnsweredAndLimitedLikeKnownOnes) {
  api_.SignUp({.email = "bia@example.com"});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Attempt("errada", "bia@example.com").text, Attempt("errada", "zeca@example.com").text);
    // Each round puts two failures on the shared address. Without the day's pause the third round
    // would bring the fifth, and its second reply would be a refusal.
    service_.Advance(24 * 3600);  // each pair starts afresh, address included
  }
  for (int i = 0; i < 5; ++i) Attempt("errada", "zeca@example.com");
  ExpectLimited(Attempt("errada", "zeca@example.com"), "15");
}

TEST(TokenExpiry, ATokenEndsAfterThirtyDaysUnusedAndEachUseRenewsIt) {
  constexpr std::int64_t kDay = 24 * 3600;
  ClockedService service(kStart);
  ServiceApi api = service.Api();
  const std::string kept = api.SignUp({});
  const std::string idle = api.Authenticate("ana@example.com", "segredo1").json["user_token"];
  service.Advance(29 * kDay);
  EXPECT_EQ(api.Profile(kept).status, 200);
  // Day 31: kept was used 2 days ago, while idle has gone 31 days without use.
  service.Advance(2 * kDay);
  EXPECT_EQ(api.Profile(kept).status, 200);
  EXPECT_EQ(api.Profile(idle).status, 401);
  service.Advance(31 * kDay);
  EXPECT_EQ(api.Profile(kept).status, 401);
  EXPECT_EQ(api.Post("/sign-out.json", {{"UserToken", kept}}, "", "application/x-www-form-urlencoded").status, 401);
}

TEST(Retention, OldTokensAnalyticsHitsAndFailuresArePurgedAtStart) {
  ClockedService service(kStart);
  ServiceApi api = service.Api();
  api.SignUp({});
  api.Authenticate("ana@example.com", "errada");
  api.PostForm("/collect", {}, {{"v", "1"}, {"tid", "UA-1"}, {"cid", "c"}, {"t", "event"}, {"ec", "Jogo"}, {"ea", "x"}});
  ASSERT_EQ(CountRows(service.Data(), "tokens"), 1);
  ASSERT_EQ(CountRows(service.Data(), "analytics_hits"), 1);
  // One wrong password leaves two rows, one for the account and one for the address.
  ASSERT_EQ(CountRows(service.Data(), "sign_in_failures"), 2);
  service.Advance(31 * 24 * 3600);
  service.Restart();
  EXPECT_EQ(CountRows(service.Data(), "tokens"), 0);
  EXPECT_EQ(CountRows(service.Data(), "sign_in_failures"), 0);
  EXPECT_EQ(CountRows(service.Data(), "analytics_hits"), 1);
  // The hit is now 31 + 60 = 91 days old; at 31 days it was still kept.
  service.Advance(60 * 24 * 3600);
  service.Restart();
  EXPECT_EQ(CountRows(service.Data(), "analytics_hits"), 0);
  EXPECT_EQ(service.Api().Get("/analytics/summary.json").json["events"].size(), 0u);
}

}  // namespace
}  // namespace tk::service::testing
