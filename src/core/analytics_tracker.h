#pragma once
// The analytics client's object: tagged "GAv4", kept across screens like the app core (the
// first one created survives, later ones destroy themselves), sending hits to the configured
// collection address with a client id kept in the data folder.
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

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

// Adds the app core and the analytics object to a screen's design; every screen calls it.
void AddAppCore(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
