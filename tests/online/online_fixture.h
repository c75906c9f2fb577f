#pragma once
// What the online tests share: a local web service, a headless app whose base address points
// at it, analytics hits collected by the same server, and waiting for replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <tuple>
#include <functional>
#include <string>
#include <vector>

#include "core/app_core.h"
#include "core/app_config.h"
#include "online/online_screens.h"
#include "platform/net/http_client.h"
#include "support/local_http_server.h"
#include "support/test_app.h"

namespace online_test {

struct AnalyticsEvent {
  std::string category, action;
  std::optional<std::string> label;
  bool operator==(const AnalyticsEvent&) const = default;
};

class OnlineTest : public ::testing::Test {
 protected:
  OnlineTest() {
    server.Server().Post("/collect", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    Vessora::Tallykeep::V2::AppConfig::Override("VessoraRequestUrl", server.Url(""));
    Vessora::Tallykeep::V2::AppConfig::Override("AnalyticsCollectUrl", server.Url("/collect"));
  }
  ~OnlineTest() override { Vessora::Tallykeep::V2::AppConfig::Override("AnalyticsCollectUrl", ""); }

  // Runs frames, letting replies arrive, until `done` holds (at most a few seconds).
  bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::HttpClient::Shared().Poll(5);
      app.backend.Frame();
    }
    return true;
  }
  // Requests that reached `path` (query and all, as sent).
  std::vector<test_support::ReceivedRequest> ReceivedAt(const std::string& path) const {
    std::vector<test_support::ReceivedRequest> out;
    for (auto& r : server.Received())
      if (r.target == path) out.push_back(r);
    return out;
  }
  // The analytics events that reached the server so far, in order.
  std::vector<AnalyticsEvent> Events() const {
    std::vector<AnalyticsEvent> out;
    for (auto& hit : ReceivedAt("/collect")) {
      httplib::Params fields;
      httplib::detail::parse_query_text(hit.body, fields);
      AnalyticsEvent event{fields.find("ec")->second, fields.find("ea")->second, std::nullopt};
      if (auto el = fields.find("el"); el != fields.end()) event.label = el->second;
      out.push_back(event);
    }
    return out;
  }
  // Lets pending analytics hits reach the server.
  void FlushEvents(size_t expected) {
    RunUntil([&] { return ReceivedAt("/collect").size() >= expected; });
    app.backend.Frames(2);
  }

  // Loads `screen` with the online screens and a plain "Main" registered.
  void Open(const std::string& screen);
  bool Shows(const std::string& text) {
    return RunUntil([&] { return app.driver.LabelShows(text); });
  }
  void Type(const std::string& field, const std::string& text) { ASSERT_TRUE(app.driver.Type(field, text).ok) << field; }
  void Tap(const std::string& control) { ASSERT_TRUE(app.driver.Tap(control).ok) << control; }

  test_support::LocalHttpServer server;
  test_support::TestApp app;
};

inline void OnlineTest::Open(const std::string& screen) {
  Vessora::Tallykeep::V2::RegisterOnlineScreens(app.engine().Screens());
  app.Register("Main", [](platform::Object&) {});
  Vessora::Tallykeep::V2::StartAppCore(app.engine());
  app.engine().LoadScreenNow(screen);
  app.backend.Frames(2);
}

// Events compared without regard to the order in which their hits reached the server.
inline std::vector<AnalyticsEvent> Sorted(std::vector<AnalyticsEvent> events) {
  std::sort(events.begin(), events.end(), [](const AnalyticsEvent& a, const AnalyticsEvent& b) {
    return std::tie(a.category, a.action, a.label) < std::tie(b.category, b.action, b.label);
  });
  return events;
}

}  // namespace online_test
