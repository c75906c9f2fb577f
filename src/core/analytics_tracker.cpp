/*
 * Sends analytics events through a client that Awake builds from the configured address and
 * tracking id; GameManager finds this component by tag and passes events to it.
 */
#include "core/analytics_tracker.h"

#include "core/app_config.h"
#include "platform/data/files.h"
#include "platform/net/http_client.h"
#include "platform/services/analytics_client.h"

namespace Vessora::Tallykeep::V2 {

AnalyticsTracker::AnalyticsTracker() = default;
// Defined here, where AnalyticsClient is a complete type, which the unique_ptr needs to delete it.
AnalyticsTracker::~AnalyticsTracker() = default;

void AnalyticsTracker::Awake() {
  client_ = std::make_unique<platform::AnalyticsClient>(platform::HttpClient::Shared(), AppConfig::Get("AnalyticsCollectUrl"),
                                                        AppConfig::Get("AnalyticsTrackingId"),
                                                        platform::DataFolder::File("analytics-client-id"));
}

void AnalyticsTracker::LogEvent(const std::string& category, const std::string& action,
                                std::optional<std::string> label) {
  // An event logged before Awake is dropped.
  if (client_) client_->LogEvent(category, action, std::move(label));
}

}  // namespace Vessora::Tallykeep::V2
