// The games kept on the phone, with 10,000 of them stored: the statistics beside reading the
// same rows from SQLite with nothing counted; opening "Minhas partidas" headless (the screen
// built, its first page read and laid out) beside opening "Sobre o Tallykeep"; a frame of the
// list while it scrolls beside one standing still; and storing a
// finished game (its transaction synced to disk) beside the saved game's own atomic write of
// the same record.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/registry/screen_registry.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "history/history_store.h"
#include "history/statistics.h"
#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/data/sqlite_database.h"
#include "platform/render/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/time/clock.h"

namespace tk = Vessora::Tallykeep::V2;

namespace {

constexpr int kGames = 10000;

const char* const kNames[] = {"Ana", "Bia", "Caio", "Duda", "Zé", "João", "Conceição", "Malu", "Téo", "Rafa"};

tk::Gambling GameNumber(int k) {
  tk::Gambling g;
  const bool pairs = k % 3 == 0;
  g.SetGame(static_cast<tk::Game>(k % 11));
  g.SetType(tk::Type::Running);
  g.SetNumberOfMatches(5);
  g.SetTypePlayers(pairs ? tk::TypePlayers::Doubles : tk::TypePlayers::Single);
  g.SetNumberOfPlayers(4);
  tk::PlayersMap players;
  for (int group = 0; group < (pairs ? 2 : 4); ++group) {
    for (int member = 0; member < (pairs ? 2 : 1); ++member)
      players[group].push_back(kNames[(k + group * 2 + member) % std::size(kNames)]);
  }
  g.SetPlayers(players);
  for (int m = 0; m < 5; ++m) {
    auto match = std::make_shared<tk::Match>();
    match->SetTime("00:07:45");
    for (int group = 0; group < static_cast<int>(players.size()); ++group)
      match->Scores().push_back(std::make_shared<tk::Score>(tk::Score{group, (k * 7 + m * 13 + group * 5) % 40}));
    g.Matches().push_back(match);
  }
  return g;
}

// A data folder holding 10,000 finished games, and the app's screens on a headless backend.
struct History {
  History() {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::Assets::SetRoot(TK_ASSETS_DIR);
    tk::AppConfig::Load();
    dataDir = std::filesystem::temp_directory_path() / ("tallykeep-history-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    platform::DataFolder::Set(dataDir);
    platform::Clock::UseFake(platform::DateTime(2026, 12, 22, 20, 0, 0));
    std::vector<tk::FinishedGame> games;
    for (int k = 0; k < kGames; ++k) games.push_back(tk::FinishedGame::Of(GameNumber(k), 0, false, 1'760'000'000 + k * 600, false));
    Store().AddAll(std::move(games));
  }
  ~History() {
    tk::HistoryStore::CloseShared();
    std::filesystem::remove_all(dataDir);
  }
  tk::HistoryStore& Store() { return *tk::HistoryStore::Shared(); }

  std::filesystem::path dataDir;
};

void BM_StatisticsOf10000Games(benchmark::State& state) {
  History history;
  for (auto _ : state) benchmark::DoNotOptimize(tk::Statistics::Of(history.Store().Groups()));
}
BENCHMARK(BM_StatisticsOf10000Games)->Unit(benchmark::kMillisecond);

// The reference: the same rows stepped through and their columns read, nothing counted.
void BM_ReferenceReadTheSameRows(benchmark::State& state) {
  History history;
  auto db = platform::SqliteDatabase::Open(history.dataDir / "reference.sqlite", {}).database;
  db->Execute("ATTACH DATABASE '" + (history.dataDir / tk::HistoryStore::kFileName).string() + "' AS h");
  for (auto _ : state) {
    auto rows = db->Prepare(
        "SELECT g.id, g.game, g.ended_at, g.played_seconds, g.matches, s.members, s.points, s.won"
        " FROM h.games g JOIN h.groups s ON s.game_id = g.id ORDER BY g.ended_at, g.id, s.group_index");
    int64_t sum = 0;
    while (rows.Next()) sum += rows.Int(0) + rows.Int(2) + rows.Int(6) + static_cast<int64_t>(rows.Text(5).size());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReferenceReadTheSameRows)->Unit(benchmark::kMillisecond);

void OpenScreen(benchmark::State& state, const char* name) {
  History history;
  platform::HeadlessBackend backend;
  auto& engine = backend.GetEngine();
  tk::RegisterScreens(engine.Screens());
  tk::StartAppCore(engine);
  for (auto _ : state) {
    engine.LoadScreenNow(name);
    backend.Frame();
  }
}

void BM_OpenHistoryListWith10000Games(benchmark::State& state) { OpenScreen(state, "History"); }
BENCHMARK(BM_OpenHistoryListWith10000Games)->Unit(benchmark::kMillisecond);

// The reference: a plain screen with the same backdrop and task bar.
void BM_ReferenceOpenAboutScreen(benchmark::State& state) { OpenScreen(state, "About"); }
BENCHMARK(BM_ReferenceOpenAboutScreen)->Unit(benchmark::kMillisecond);

// One frame of "Minhas partidas" while the list scrolls (rows rebound as they come into
// sight), drawn by the software renderer, beside the same frame standing still.
void ListFrames(benchmark::State& state, float step) {
  History history;
  platform::HeadlessBackend backend;
  auto& engine = backend.GetEngine();
  tk::RegisterScreens(engine.Screens());
  tk::StartAppCore(engine);
  engine.LoadScreenNow("History");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    platform::Renderer renderer(sdl, surface);
    auto* scroll = engine.FindByName("Games")->GetComponent<platform::ScrollView>();
    for (int i = 0; i < 30; ++i) backend.Frame(), renderer.Draw(engine, 720, 1280);
    float offset = 0;
    for (auto _ : state) {
      offset += step;
      if (offset > scroll->MaxOffset()) offset = 0;
      scroll->SetOffset(offset);
      backend.Frame();
      renderer.Draw(engine, 720, 1280);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

void BM_HistoryListScrollingFrame(benchmark::State& state) { ListFrames(state, 97); }
BENCHMARK(BM_HistoryListScrollingFrame)->Unit(benchmark::kMillisecond);

void BM_ReferenceHistoryListStillFrame(benchmark::State& state) { ListFrames(state, 0); }
BENCHMARK(BM_ReferenceHistoryListStillFrame)->Unit(benchmark::kMillisecond);

void BM_StoreAFinishedGame(benchmark::State& state) {
  History history;
  const tk::Gambling game = GameNumber(1);
  for (auto _ : state) benchmark::DoNotOptimize(history.Store().Add(tk::FinishedGame::Of(game, 0, false, 1, false)));
}
BENCHMARK(BM_StoreAFinishedGame)->Unit(benchmark::kMillisecond);

// The reference: the saved game's write of the same record (new file, fsync, rename, folder fsync).
void BM_ReferenceAtomicWriteOfTheRecord(benchmark::State& state) {
  History history;
  const std::string record = GameNumber(1).ToString();
  for (auto _ : state) benchmark::DoNotOptimize(platform::WriteFileAtomically(history.dataDir / "record.json", record));
}
BENCHMARK(BM_ReferenceAtomicWriteOfTheRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
