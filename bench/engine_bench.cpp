// One frame of a 1,000-object screen, headless: the engine's step alone, and the step with a
// full redraw by the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/backend/headless_backend.h"
#include "platform/data/assets.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"

using namespace platform;

namespace {

// Gives each row a component whose Update runs on every step. It just sums the frame time and
// moves nothing, so its cost falls on the step and not on the drawing.
class Spinner : public Component {
 public:
  void Update(float dt) override { angle_ += dt; }

 private:
  float angle_ = 0;
};

// 100 rows of ten objects: a panel with a group, a label, a button and seven images.
void ThousandObjects(Object& root) {
  for (int row = 0; row < 100; ++row) {
    Object& panel = root.AddChild("Row" + std::to_string(row));
    // Rows are 12 high and follow each other without a gap: row 99 starts at 99 * 12 = 1188 and
    // ends at 1200, inside the 1280-high canvas.
    panel.Transform().Place({0, 0}, {0, row * 12.0f}, {720, 12});
    panel.AddComponent<PanelGroup>();
    panel.AddComponent<Spinner>();
    panel.AddChild("Label").AddComponent<Label>("Linha " + std::to_string(row), 10);
    panel.AddChild("Button").AddComponent<Button>();
    for (int i = 0; i < 7; ++i) {
      Object& cell = panel.AddChild("Cell");
      // Cells are 90 wide at a pitch of 100, so the seventh spans 600 to 690 and stays inside the
      // 720-wide row.
      cell.Transform().Place({0, 0}, {100.0f * i, 0}, {90, 12});
      cell.AddComponent<Image>(Color::Hex(0x1E6B52)).SetCornerRadius(4);
    }
  }
}

struct Fixture {
  Fixture() {
    Assets::SetRoot(TK_ASSETS_DIR);
    backend.GetEngine().Screens().Register("Big", ThousandObjects);
    backend.GetEngine().LoadScreenNow("Big");
    // The first frames after a load run here, outside the timed loop.
    backend.Frames(2);
  }
  HeadlessBackend backend;
};

void BM_FrameStep1000Objects(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.backend.Frame();
}
BENCHMARK(BM_FrameStep1000Objects);

void BM_FrameStepAndDraw1000Objects(benchmark::State& state) {
  // SDL picks its video driver while the subsystem starts, so the variable has to be set first.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  Fixture f;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // The inner block ends this object's life before the SDL renderer and surface it was given are
    // destroyed.
    Renderer renderer(sdl, surface);
    for (auto _ : state) {
      f.backend.Frame();
      renderer.Draw(f.backend.GetEngine(), 720, 1280);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_FrameStepAndDraw1000Objects);

}  // namespace

BENCHMARK_MAIN();
