#pragma once
// A headless app for tests: assets from the source tree, a fresh data folder, the fake clock
// at a fixed local time, and a driver.
//
//   TestApp app;
//   app.Register("Sample", [](platform::Object& root) { ... });
//   app.engine().LoadScreenNow("Sample");
//   EXPECT_TRUE(app.driver.Tap("OK").ok);
#include <filesystem>
#include <string>

#include "platform/automation/driver.h"
#include "platform/backend/headless_backend.h"
#include "platform/time/date_time.h"

namespace test_support {

class TestApp {
 public:
  explicit TestApp(platform::DateTime start = platform::DateTime(2026, 12, 22, 20, 0, 0));
  ~TestApp();

  platform::Engine& engine() { return backend.GetEngine(); }
  void Register(const std::string& name, platform::ScreenRegistry::Design design);
  std::filesystem::path DataDir() const { return dataDir_; }

  platform::HeadlessBackend backend;
  platform::Driver driver{backend};

 private:
  std::filesystem::path dataDir_;
};

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path FreshTempDir(const std::string& prefix);

}  // namespace test_support
