#pragma once
// The analytics client's component, on the object tagged "GAv4" that StartAppCore makes with
// the app core: sends hits to the configured collection address with a client id kept in the
// data folder.
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/component.h"

namespace platform {
class AnalyticsClient;
}

namespace Vessora::Tallykeep::V2 {

class AnalyticsTracker : public platform::Component {
 public:
  AnalyticsTracker();
  ~AnalyticsTracker() override;
  void LogEvent(const std::string& category, const std::string& action, std::optional<std::string> label);
  void Awake() override;
  const char* TypeName() const override { return "AnalyticsTracker"; }

 private:
  std::unique_ptr<platform::AnalyticsClient> client_;
};

}  // namespace Vessora::Tallykeep::V2
