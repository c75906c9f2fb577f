#include "core/app_config.h"

#include <gtest/gtest.h>

#include "platform/data/assets.h"

using Vessora::Tallykeep::V2::AppConfig;

// The addresses the app reaches on its own at start (the banner feed, analytics) ship empty, so
// a default start contacts no other computer; a user or scripts/run.sh sets them.
TEST(AppConfig, TheShippedConfigurationContactsNothingAtStart) {
  platform::Assets::SetRoot(TK_ASSETS_DIR);
  ASSERT_TRUE(AppConfig::Load());
  for (const char* key : {"BannerFeedUrl", "AnalyticsCollectUrl"}) EXPECT_EQ(AppConfig::Get(key), "") << key;
  AppConfig::Override("BannerFeedUrl", "http://127.0.0.1:8080/mobilegames/banners.xml");
  EXPECT_EQ(AppConfig::Get("BannerFeedUrl"), "http://127.0.0.1:8080/mobilegames/banners.xml");
}
