// The history screen "Profile" headless with a software renderer, against a local server on
// loopback that answers the list as the service's contract says (newest first, "limit" and
// "before" honoured; or, as an older service does, every game at once). Each run opens the
// screen, waits for the first frame that shows a game, then scrolls to the end of the list a
// screenful per frame. Reported: the time from opening the screen to that first frame with
// items, and the longest single frame (step and draw) of the whole run. The reference is the
// same screen with an empty list, in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/registry/screen_registry.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "online/gambling_online_controller.h"
#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/data/settings.h"
#include "platform/net/http_client.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/ui/scroll_view.h"

namespace tk = Vessora::Tallykeep::V2;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kGames[] = {"Truco", "Buraco", "Mau-Mau", "Poker", "Sueca", "Tranca"};

// One game of the list reply; id 1 is the newest.
std::string GameJson(int id) {
  const int minutes = 10'000'000 - id;
  char created[32];
  std::snprintf(created, sizeof created, "2024-%02d-%02d %02d:%02d:00", 1 + minutes / 40000 % 12, 1 + minutes / 1440 % 28,
                minutes / 60 % 24, minutes % 60);
  return R"({"id":")" + std::to_string(id) + R"(","game_name":")" + kGames[id % 6] + R"(","created":")" + created + R"("})";
}

class ListServer {
 public:
  ListServer(int count, bool paging) {
    server_.Get("/gambling.json", [count, paging](const httplib::Request& req, httplib::Response& res) {
      int first = 1, limit = count;
      if (paging && req.has_param("limit")) limit = std::stoi(req.get_param_value("limit"));
      if (paging && req.has_param("before")) first = std::stoi(req.get_param_value("before")) + 1;
      std::string body = R"({"gamblings":[)";
      for (int id = first; id < first + limit && id <= count; ++id) body += (id > first ? "," : "") + GameJson(id);
      res.set_content(body + "]}", "application/json");
    });
    server_.Get("/profile.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"user":{"name":"Ana"}})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ListServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

struct Run {
  double firstItemsMs = -1;
  double longestFrameMs = 0;
  // After the frame that first shows games: the list scrolling and its pages arriving.
  double longestLaterFrameMs = 0;
  std::vector<double> laterFrames;
  int frames = 0;
};

Run OpenAndScroll(int count, bool paging) {
  ListServer server(count, paging);
  const auto dataDir = std::filesystem::temp_directory_path() / ("tallykeep-history-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  platform::DataFolder::Set(dataDir);
  platform::Settings::SetString("UserToken", "bench");
  tk::AppConfig::Override("VessoraRequestUrl", server.Url());
  tk::AppConfig::Override("AnalyticsCollectUrl", "");
  Run run;
  {
    platform::HeadlessBackend backend;
    auto& engine = backend.GetEngine();
    tk::RegisterScreens(engine.Screens());
    tk::StartAppCore(engine);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
      platform::Renderer renderer(sdl, surface);
      const auto opened = Clock::now();
      engine.LoadScreenNow("Profile");
      auto* controller = engine.FindByName("History")->GetComponentsInChildren<tk::GamblingOnlineController>().front();
      auto* list = engine.FindByName("History")->GetComponent<platform::ScrollView>();
      const size_t expected = static_cast<size_t>(count);
      const auto deadline = opened + std::chrono::seconds(120);
      while (Clock::now() < deadline) {
        if (platform::HttpClient::Shared().Busy()) platform::HttpClient::Shared().Poll(1);
        const auto start = Clock::now();
        backend.Frame();
        renderer.Draw(engine, 720, 1280);
        const auto end = Clock::now();
        ++run.frames;
        const double frameMs = std::chrono::duration<double, std::milli>(end - start).count();
        run.longestFrameMs = std::max(run.longestFrameMs, frameMs);
        if (run.firstItemsMs >= 0) {
          run.longestLaterFrameMs = std::max(run.longestLaterFrameMs, frameMs);
          run.laterFrames.push_back(frameMs);
        }
        const bool shown = controller->ItemCount() > 0 || expected == 0;
        if (shown && run.firstItemsMs < 0) run.firstItemsMs = std::chrono::duration<double, std::milli>(end - opened).count();
        if (run.firstItemsMs < 0) continue;
        if (controller->ItemCount() >= expected && list->Offset() >= list->MaxOffset() &&
            !platform::HttpClient::Shared().Busy())
          break;
        list->SetOffset(list->Offset() + 1100);  // a screenful per frame
      }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::filesystem::remove_all(dataDir);
  return run;
}

void Report(benchmark::State& state, bool paging) {
  Run worst;
  double firstSum = 0;
  int runs = 0;
  std::vector<double> later;
  for (auto _ : state) {
    Run run = OpenAndScroll(static_cast<int>(state.range(0)), paging);
    firstSum += run.firstItemsMs;
    ++runs;
    worst.longestFrameMs = std::max(worst.longestFrameMs, run.longestFrameMs);
    worst.longestLaterFrameMs = std::max(worst.longestLaterFrameMs, run.longestLaterFrameMs);
    later.insert(later.end(), run.laterFrames.begin(), run.laterFrames.end());
    worst.frames = run.frames;
  }
  std::sort(later.begin(), later.end());
  state.counters["first_items_ms"] = firstSum / runs;
  state.counters["longest_frame_ms"] = worst.longestFrameMs;
  state.counters["longest_later_frame_ms"] = worst.longestLaterFrameMs;
  state.counters["later_p99_ms"] = later.empty() ? 0 : later[std::min(later.size() - 1, later.size() * 99 / 100)];
  state.counters["frames"] = worst.frames;
}

void BM_HistoryPaged(benchmark::State& state) { Report(state, true); }
void BM_HistoryWholeListAtOnce(benchmark::State& state) { Report(state, false); }

BENCHMARK(BM_HistoryPaged)->Name("BM_ReferenceHistoryEmpty")->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPaged)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryWholeListAtOnce)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  platform::Assets::SetRoot(TK_ASSETS_DIR);
  tk::AppConfig::Load();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
