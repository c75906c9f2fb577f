// Hostile replies handed to the real reply handlers of the screens: sign-in, account form,
// game history (list and one game) and the task bar's profile. The first byte picks the
// handler, the rest is the reply's body. Each run opens its screen afresh on a headless app,
// so nothing one reply left behind carries over to the next.
#include <cstdlib>

#include "core/app_core.h"
#include "core/app_config.h"
#include "fuzz_support.h"
#include "online/authenticate_controller.h"
#include "online/gambling_online_controller.h"
#include "online/online_screens.h"
#include "online/user_controller.h"
#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/net/http_client.h"
#include "platform/time/clock.h"
#include "shell/login_controller.h"

namespace {

namespace V2 = Vessora::Tallykeep::V2;

template <class T>
T& Find(platform::Engine& engine) {
  for (platform::Object* root : engine.Roots())
    if (auto found = root->GetComponentsInChildren<T>(); !found.empty()) return *found.front();
  std::abort();  // every screen opened below holds the handler
}

struct App {
  App() {
    platform::Clock::UseFake(platform::DateTime(2026, 12, 22, 20, 0, 0));
    platform::Assets::SetRoot(TK_ASSETS_DIR);
    V2::AppConfig::Load();
    // Nothing listens there: the requests the screens start on their own fail at once.
    V2::AppConfig::Override("VessoraRequestUrl", "http://127.0.0.1:9");
    V2::AppConfig::Override("AnalyticsCollectUrl", "");
    platform::DataFolder::Set(folder);
    V2::RegisterOnlineScreens(backend.GetEngine().Screens());
    backend.GetEngine().Screens().Register("Main", [](platform::Object&) {});
    V2::StartAppCore(backend.GetEngine());
  }
  void Open(const char* screen) {
    backend.GetEngine().LoadScreenNow(screen);
    backend.Frames(2);
  }
  std::filesystem::path folder = fuzz_support::ScratchFolder("tk-fuzz-replies");
  platform::HeadlessBackend backend;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static App app;
  if (size == 0) return 0;
  const std::string body(fuzz_support::AsText(data + 1, size - 1));
  platform::Engine& engine = app.backend.GetEngine();
  switch (data[0] % 5) {
    case 0:
      app.Open("Authenticate");
      Find<V2::AuthenticateController>(engine).AuthenticateResponse(body);
      break;
    case 1:
      app.Open("User");
      Find<V2::UserController>(engine).CreateUserResponse(body);
      break;
    case 2:
      app.Open("Profile");
      Find<V2::GamblingOnlineController>(engine).FetchAllGamblingResponse(body);
      break;
    case 3:
      app.Open("Profile");
      Find<V2::GamblingOnlineController>(engine).FetchGamblingResponse(body);
      break;
    case 4:
      app.Open("Profile");
      Find<V2::LoginController>(engine).HandleProfileReply(body);
      break;
  }
  // Whatever the handler started (dialogs, fades, a screen change) runs its course.
  app.backend.Frames(3);
  fuzz_support::EmptyFolder(app.folder);
  return 0;
}
