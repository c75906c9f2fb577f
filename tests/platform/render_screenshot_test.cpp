#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/picture.h"
#include "support/test_app.h"

using namespace platform;

namespace {

// `s` is RGBA32.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A sample screen: a white page, a red panel at half opacity, and a label with accents.
void SampleScreen(Object& root) {
  root.AddComponent<Image>(Color::Hex(0xFFFFFF));
  Object& panel = root.AddChild("Panel");
  panel.Transform().Place({0, 0}, {100, 100}, {200, 200});
  panel.AddComponent<PanelGroup>(0.5f);
  panel.AddComponent<Image>(Color::Hex(0xFF0000)).SetCornerRadius(30);
  Object& text = root.AddChild("Text");
  text.Transform().Place({0.5f, 0.5f}, {0, 0}, {600, 200});
  text.AddComponent<Label>("Olá, <b>Conceição</b>! <color=#1E6B52>Ação</color>", 48, Color::Hex(0x000000)).SetMarkup(true);
}

}  // namespace

TEST(Renderer, ScreenshotDrawsTheTreeWithOpacityAndText) {
  test_support::TestApp app;
  app.Register("Sample", SampleScreen);
  app.engine().LoadScreenNow("Sample");
  app.backend.Frame();
  auto path = (app.DataDir() / "sample.png").string();
  if (const char* keep = std::getenv("TK_SCREENSHOT_DIR")) path = std::string(keep) + "/sample.png";
  ASSERT_TRUE(app.backend.Screenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(shot->w, 720);
  EXPECT_EQ(shot->h, 1280);
  SDL_Color panel = PixelAt(shot, 200, 200);
  EXPECT_NEAR(panel.r, 255, 3);
  EXPECT_NEAR(panel.g, 128, 2);  // red at half opacity over white
  SDL_Color corner = PixelAt(shot, 102, 102);
  EXPECT_GT(corner.g, 240);  // the rounded corner leaves the page showing
  int inked = 0;
  for (int x = 60; x < 660; ++x)
    if (PixelAt(shot, x, 640).r < 128) ++inked;
  EXPECT_GT(inked, 20);
  SDL_FreeSurface(shot);
}

namespace {

// A software renderer on its own surface of the design size; with `direct`, the renderer
// writes opaque fills into the surface itself instead of through SDL.
struct Canvas {
  explicit Canvas(bool direct) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl, direct ? surface : nullptr);
  }
  ~Canvas() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  bool Draw(Engine& engine) { return renderer->Draw(engine, 720, 1280); }
  bool SamePixels(const Canvas& other) const {
    for (int y = 0; y < surface->h; ++y)
      if (std::memcmp(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                      static_cast<Uint8*>(other.surface->pixels) + y * other.surface->pitch, surface->w * 4) != 0)
        return false;
    return true;
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace

// The frame kept and redrawn where it changed, with fills written directly, against each
// frame drawn whole through SDL alone.
TEST(Renderer, RedrawingOnlyWhatChangedGivesTheSamePixelsAsDrawingEverything) {
  test_support::TestApp app;
  app.Register("Sample", SampleScreen);
  app.engine().LoadScreenNow("Sample");
  app.backend.Frame();
  Canvas kept(true);
  ASSERT_TRUE(kept.Draw(app.engine()));
  EXPECT_FALSE(kept.Draw(app.engine()));  // nothing changed: nothing drawn
  auto* text = app.engine().FindByName("Text");
  auto* panel = app.engine().FindByName("Panel");
  const std::function<void()> changes[] = {
      [&] { text->GetComponent<Label>()->SetText("12:35"); },
      [&] { panel->GetComponent<Image>()->SetColor(Color::Hex(0x1E6B52)); },
      [&] { panel->Transform().Place({0, 0}, {300, 900}, {200, 200}); },
      [&] { panel->GetComponent<PanelGroup>()->SetAlpha(1); },
      [&] { text->SetActive(false); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    app.backend.Frame();
    EXPECT_TRUE(kept.Draw(app.engine()));
    Canvas fresh(false);
    fresh.Draw(app.engine());
    EXPECT_TRUE(kept.SamePixels(fresh));
  }
}

TEST(Renderer, APictureWhosePixelsWentIsDecodedAgainForARendererThatLostItsTextures) {
  test_support::TestApp app;
  auto fromAsset = Picture::FromAsset("icons/truco.svg");
  ASSERT_NE(fromAsset, nullptr);
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 10, 20, 30, 255));
  std::string bytes;
  {
    // The PNG's bytes, as a reply would bring them.
    auto path = (app.DataDir() / "p.png").string();
    IMG_SavePNG(png, path.c_str());
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  SDL_FreeSurface(png);
  auto fromBytes = Picture::FromBytes(bytes);
  ASSERT_NE(fromBytes, nullptr);
  Canvas canvas(true);
  for (auto* picture : {fromAsset.get(), fromBytes.get()}) {
    int w = picture->Width(), h = picture->Height();
    void* first = picture->TextureFor(canvas.sdl, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(picture->TextureFor(canvas.sdl, 1), first);  // kept while the renderer keeps it
    // A renderer that lost its textures asks again: the pixels are decoded anew.
    EXPECT_NE(picture->TextureFor(canvas.sdl, 2), nullptr);
    SDL_Surface* again = picture->Surface();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, w);
    EXPECT_EQ(again->h, h);
  }
}
