/*
 * Prepares the surroundings of a headless test app and removes its data folder afterwards. Clock,
 * assets, configuration and data folder are set through static calls, not held in the object, and
 * this happens after the backend and driver members are built.
 */
#include "support/test_app.h"

#include <unistd.h>

#include <atomic>

#include "core/app_config.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/time/clock.h"

namespace test_support {

// The process id and counter make names such as "sample-4321-0", distinct across processes and
// calls. Anything already there under that name is deleted.
std::filesystem::path FreshTempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TestApp::TestApp(platform::DateTime start) : dataDir_(FreshTempDir("tallykeep-test")) {
  platform::Clock::UseFake(start);
  platform::Assets::SetRoot(TK_ASSETS_DIR);
  Vessora::Tallykeep::V2::AppConfig::Load();
  platform::DataFolder::Set(dataDir_);
}

TestApp::~TestApp() {
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void TestApp::Register(const std::string& name, platform::ScreenRegistry::Design design) {
  engine().Screens().Register(name, std::move(design));
}

}  // namespace test_support
