#include "core/analytics_tracker.h"

#include "core/app_config.h"
#include "core/game_manager.h"
#include "platform/data/files.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/services/analytics_client.h"

namespace Vessora::Tallykeep::V2 {
namespace {
AnalyticsTracker* kept = nullptr;
}

AnalyticsTracker::AnalyticsTracker() = default;

AnalyticsTracker::~AnalyticsTracker() {
  if (kept == this) kept = nullptr;
}

void AnalyticsTracker::Awake() {
  if (kept) {
    GetEngine().Destroy(GetObject());
    return;
  }
  kept = this;
  GetEngine().KeepAcrossScreens(GetObject());
  client_ = std::make_unique<platform::AnalyticsClient>(platform::HttpClient::Shared(), AppConfig::Get("AnalyticsCollectUrl"),
                                                        AppConfig::Get("AnalyticsTrackingId"),
                                                        platform::DataFolder::File("analytics-client-id"));
}

void AnalyticsTracker::LogEvent(const std::string& category, const std::string& action,
                                std::optional<std::string> label) {
  if (client_) client_->LogEvent(category, action, std::move(label));
}

void AddAppCore(platform::Object& root) {
  root.AddChild("GameManager").AddComponent<GameManager>();
  platform::Object& analytics = root.AddChild("GAv4");
  analytics.SetTag(GameManager::kAnalyticsTag);
  analytics.AddComponent<AnalyticsTracker>();
}

}  // namespace Vessora::Tallykeep::V2
