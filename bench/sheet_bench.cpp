// The play screen's journal and score sheet, headless: a point change with its journal write
// (what a frame with a change spends on it) beside the same change with the journal off, the
// flush a pause adds, and opening the sheet of a 99-match, 12-group game (the step and its
// first full redraw) beside a plain frame of the same screen.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registry/screen_registry.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "core/game_manager.h"
#include "frame_timing.h"
#include "model/gambling.h"
#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/render/renderer.h"
#include "platform/scene/object.h"
#include "platform/time/clock.h"
#include "scoring/match_controller.h"
#include "scoring/match_journal_keeper.h"
#include "scoring/score_sheet.h"
#include "scoring/score_sheet_controller.h"
#include "setup/play_screen_name.h"

namespace tk = Vessora::Tallykeep::V2;

namespace {

std::shared_ptr<tk::Gambling> Game(int groups, int confirmed) {
  auto gambling = std::make_shared<tk::Gambling>();
  gambling->SetGame(tk::Game::Outros);
  gambling->SetType(tk::Type::Running);
  gambling->SetNumberOfMatches(99);
  gambling->SetTypePlayers(tk::TypePlayers::Single);
  gambling->SetNumberOfPlayers(groups);
  tk::PlayersMap players;
  for (int i = 0; i < groups; ++i) players[i] = {"Jogador " + std::to_string(i + 1)};
  gambling->SetPlayers(players);
  for (int m = 0; m < confirmed; ++m) {
    auto match = std::make_shared<tk::Match>();
    match->SetTime("00:05:00");
    for (int g = 0; g < groups; ++g) match->Scores().push_back(std::make_shared<tk::Score>(tk::Score{g, (m * 31 + g * 7) % 200}));
    gambling->Matches().push_back(match);
  }
  return gambling;
}

struct PlayScreen {
  PlayScreen(int groups, int confirmed) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    platform::Assets::SetRoot(TK_ASSETS_DIR);
    tk::AppConfig::Load();
    dataDir = std::filesystem::temp_directory_path() / ("tallykeep-sheet-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    platform::DataFolder::Set(dataDir);
    platform::Clock::UseFake(platform::DateTime(2026, 12, 22, 20, 0, 0));
    auto& engine = backend.GetEngine();
    tk::RegisterScreens(engine.Screens());
    engine.Screens().Register("Boot", [](platform::Object&) {});
    tk::StartAppCore(engine);
    engine.LoadScreenNow("Boot");
    backend.Frame();
    tk::GameManager::Instance().SetCurrentGambling(Game(groups, confirmed));
    engine.LoadScreenNow(tk::PlayScreenName(groups, tk::TypePlayers::Single));
    for (int i = 0; i < 60; ++i) backend.Frame();
    match = engine.FindByName("Match")->GetComponent<tk::MatchController>();
    journal = engine.FindByName("Play")->GetComponent<tk::MatchJournalKeeper>();
    sheets = engine.FindByName("Play")->GetComponent<tk::ScoreSheetController>();
    sheet = engine.FindByName("ScoreSheet")->GetComponent<tk::ScoreSheet>();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<platform::Renderer>(sdl);
    Draw();
  }
  ~PlayScreen() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dataDir);
  }
  void Draw() { renderer->Draw(backend.GetEngine(), 720, 1280); }
  // One point more for the first group, as a tap would leave it.
  void ChangeAPoint() { match->RestorePoints(0, match->CurrentMatch()->Scores()[0]->points + 1); }

  std::filesystem::path dataDir;
  platform::HeadlessBackend backend;
  tk::MatchController* match = nullptr;
  tk::MatchJournalKeeper* journal = nullptr;
  tk::ScoreSheetController* sheets = nullptr;
  tk::ScoreSheet* sheet = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::Renderer> renderer;
};

void BM_PointChangeWithJournalWrite(benchmark::State& state) {
  PlayScreen screen(2, 1);
  TimeFrames(state, [&] {
    screen.ChangeAPoint();
    screen.journal->Update(0);
  });
}
BENCHMARK(BM_PointChangeWithJournalWrite)->Iterations(20000);

void BM_PointChangeAlone(benchmark::State& state) {
  PlayScreen screen(2, 1);
  screen.journal->End();
  TimeFrames(state, [&] {
    screen.ChangeAPoint();
    screen.journal->Update(0);
  });
}
BENCHMARK(BM_PointChangeAlone)->Iterations(20000);

// Not a frame's cost: what going to the background spends on putting the journal on the disk.
void BM_JournalFlushOnPause(benchmark::State& state) {
  PlayScreen screen(2, 1);
  TimeFrames(state, [&] {
    screen.ChangeAPoint();
    screen.journal->OnApplicationPause(true);
  });
}
BENCHMARK(BM_JournalFlushOnPause)->Iterations(300);

void BM_OpenSheet99x12(benchmark::State& state) {
  PlayScreen screen(12, 98);
  std::vector<double> millis;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    screen.sheets->OpenSheet();
    screen.backend.Frame();
    screen.Draw();
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    screen.sheet->Close();
    for (int i = 0; i < 10; ++i) screen.backend.Frame();
    state.ResumeTiming();
  }
  ReportPercentiles(state, std::move(millis));
}
BENCHMARK(BM_OpenSheet99x12)->Iterations(200);

void BM_PlayFrame12(benchmark::State& state) {
  PlayScreen screen(12, 98);
  TimeFrames(state, [&] {
    screen.backend.Frame();
    screen.Draw();
  });
}
BENCHMARK(BM_PlayFrame12)->Iterations(500);

// A frame of the open sheet while it scrolls a row at a time.
void BM_SheetScrollFrame99x12(benchmark::State& state) {
  PlayScreen screen(12, 98);
  screen.sheets->OpenSheet();
  for (int i = 0; i < 10; ++i) screen.backend.Frame();
  std::size_t row = 0;
  TimeFrames(state, [&] {
    screen.sheet->ScrollToMatch(row = (row + 1) % 99);
    screen.backend.Frame();
    screen.Draw();
  });
}
BENCHMARK(BM_SheetScrollFrame99x12)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
