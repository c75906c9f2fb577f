/*
 * Builds a synthetic game, starts the app around it without a window, and leaves its play screen
 * loaded and drawn for a benchmark to step. The constructor prepares SDL, assets, configuration
 * and data folder, starts the app core on an empty screen, hands over the game and then loads the
 * screen that fits its group count. From there each FrameAndDraw steps the engine and paints the
 * result into an in-memory surface. The data folder, clock and current game are shared by the
 * whole process, so keep one instance alive at a time.
 */
#pragma once
// The app's screens on a headless backend with a game open in its play screen, and an
// offscreen software renderer of the design size, for the benchmarks.
//
//   HeadlessPlayScreen screen(BenchGame(12, 98), 300);   // 12 groups, 98 confirmed matches
//   screen.FrameAndDraw();
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/registry/screen_registry.h"
#include "core/app_config.h"
#include "core/app_core.h"
#include "core/game_manager.h"
#include "model/gambling.h"
#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/data/files.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"
#include "shell/play_screen_name.h"

namespace tk = Vessora::Tallykeep::V2;

// A running game of 99 matches, one player per group, with `confirmed` matches played.
inline std::shared_ptr<tk::Gambling> BenchGame(int groups, int confirmed = 0) {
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
    // Points are a fixed function of match and group, so each run gets the same game. They lie
    // between 0 and 199: match 10, group 3 gives (310 + 21) % 200 = 131.
    for (int g = 0; g < groups; ++g) match->Scores().push_back(std::make_shared<tk::Score>(tk::Score{g, (m * 31 + g * 7) % 200}));
    gambling->Matches().push_back(match);
  }
  return gambling;
}

struct HeadlessPlayScreen {
  // Opens the game's play screen and runs `warmFrames` frames, each drawn.
  HeadlessPlayScreen(std::shared_ptr<tk::Gambling> game, int warmFrames) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    platform::Assets::SetRoot(TK_ASSETS_DIR);
    tk::AppConfig::Load();
    // The process id keeps benchmarks that run at the same time in separate folders.
    dataDir = std::filesystem::temp_directory_path() / ("tallykeep-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    platform::DataFolder::Set(dataDir);
    platform::Clock::UseFake(platform::DateTime(2026, 12, 22, 20, 0, 0));
    auto& engine = backend.GetEngine();
    tk::RegisterScreens(engine.Screens());
    // An empty screen, so that the core gets a frame of its own before the current game is set and
    // the play screen is built.
    engine.Screens().Register("Boot", [](platform::Object&) {});
    tk::StartAppCore(engine);
    engine.LoadScreenNow("Boot");
    backend.Frame();
    // Read before the move on the next line, which leaves the pointer null, because the screen
    // name still needs the count.
    const int groups = game->NumberOfPlayers();
    tk::GameManager::Instance().SetCurrentGambling(std::move(game));
    engine.LoadScreenNow(tk::PlayScreenName(groups, tk::TypePlayers::Single));
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<platform::Renderer>(sdl, surface);
    // Comes last because FrameAndDraw uses the renderer made just above.
    for (int i = 0; i < warmFrames; ++i) FrameAndDraw();
  }
  ~HeadlessPlayScreen() {
    // Members are destroyed after this body has run, so without the reset the renderer would
    // outlive the SDL renderer and surface it was built on.
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dataDir);
  }
  // A copy would destroy the same SDL objects and remove the same folder twice.
  HeadlessPlayScreen(const HeadlessPlayScreen&) = delete;
  HeadlessPlayScreen& operator=(const HeadlessPlayScreen&) = delete;

  void Draw() { renderer->Draw(backend.GetEngine(), 720, 1280); }
  void FrameAndDraw() {
    // The step goes first so that the picture shows this frame's state and not the previous one.
    backend.Frame();
    Draw();
  }

  std::filesystem::path dataDir;
  platform::HeadlessBackend backend;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::Renderer> renderer;
};
