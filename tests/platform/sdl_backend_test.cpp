#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/backend/sdl_backend.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "support/test_app.h"
#include "support/virtual_display.h"

using namespace platform;

// A real window under Xvfb: the sample screen is drawn, a click through the window's own
// event queue reaches the button, and the window's pixels come back as a screenshot.
TEST(SdlBackend, DrawsTheScreenInARealWindowAndTakesClicks) {
  test_support::VirtualDisplay display;
  if (!display.Available()) GTEST_SKIP() << "Xvfb is not installed";
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  test_support::TestApp settings;  // assets, data folder and clock
  int clicks = 0;
  {
    SdlBackend window;
    ASSERT_TRUE(window.Open("Tallykeep test", 360, 640));
    window.GetEngine().Screens().Register("Sample", [&clicks](Object& root) {
      root.AddComponent<Image>(Color::Hex(0x1E6B52));
      Object& b = root.AddChild("Button");
      b.Transform().Place({0.5f, 0.5f}, {0, 0}, {400, 200});
      b.AddComponent<Image>(Color::Hex(0xE8B04A)).SetCornerRadius(40);
      b.AddComponent<Button>().OnClick([&clicks] { ++clicks; });
      b.AddChild("Caption").AddComponent<Label>("Começar", 48);
    });
    window.GetEngine().LoadScreenNow("Sample");
    window.Frame();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 180;
    e.button.y = 320;
    SDL_PushEvent(&e);
    window.Frame();
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    window.Frame();
    EXPECT_EQ(clicks, 1);
    auto path = (settings.DataDir() / "window.png").string();
    if (const char* keep = std::getenv("TK_SCREENSHOT_DIR")) path = std::string(keep) + "/window.png";
    ASSERT_TRUE(window.Screenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 360);
    SDL_FreeSurface(shot);
    // A resized window gets a new surface to draw into: the whole frame is drawn there.
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 450, 800);
    for (int i = 0; i < 3; ++i) window.Frame();
    ASSERT_TRUE(window.Screenshot(path));
    shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 450);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    auto* centre = static_cast<Uint8*>(rgba->pixels) + 350 * rgba->pitch + 225 * 4;  // above the caption
    EXPECT_EQ(centre[0], 0xE8);  // the button's red, drawn after the resize
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

namespace {

// The width and height at the start of the window's _NET_WM_ICON, the icon a desktop shows.
std::pair<long, long> WindowManagerIconSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
  Display* x = info.info.x11.display;
  Atom type;
  int format;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL,
                     &type, &format, &count, &left, &data);
  std::pair<long, long> size{0, 0};
  if (data && count == 2) size = {reinterpret_cast<long*>(data)[0], reinterpret_cast<long*>(data)[1]};
  if (data) XFree(data);
  return size;
}

}  // namespace

TEST(SdlBackend, TheWindowShowsTheAppsIcon) {
  test_support::VirtualDisplay display;
  if (!display.Available()) GTEST_SKIP() << "Xvfb is not installed";
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  test_support::TestApp settings;
  {
    SdlBackend window;
    ASSERT_TRUE(window.Open("Tallykeep test", 360, 640));
    EXPECT_EQ(WindowManagerIconSize(SDL_GetWindowFromID(1)), std::pair(0L, 0L));
    window.SetIcon("pictures/logo.svg");
    EXPECT_EQ(WindowManagerIconSize(SDL_GetWindowFromID(1)),
              std::pair(long(Picture::kSvgRasterSize), long(Picture::kSvgRasterSize)));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

namespace {

bool AudioDeviceOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace

// SDL's audio thread mixes silence for as long as the device is open: it closes after two
// seconds of the (fake) clock without a sound, and the next sound opens it again.
TEST(SdlDevice, TheAudioDeviceClosesAfterTwoSecondsOfSilenceAndOpensForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test_support::TestApp settings;  // assets and the fake clock
  SdlDevice device;
  device.CloseAudioWhenSilent();
  EXPECT_FALSE(AudioDeviceOpen());  // nothing played yet: never opened
  device.PlaySound("sounds/click.wav");
  ASSERT_TRUE(AudioDeviceOpen());
  Mix_HaltChannel(-1);  // the clip over (the dummy driver plays it in real time)
  Clock::Advance(1.9);
  device.CloseAudioWhenSilent();
  EXPECT_TRUE(AudioDeviceOpen());
  EXPECT_NEAR(device.SecondsUntilAudioCloses(), 0.1, 1e-6);
  Clock::Advance(0.2);
  device.CloseAudioWhenSilent();
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  EXPECT_GT(device.SecondsUntilAudioCloses(), 1e9);  // nothing to wake for
  device.PlaySound("sounds/click.wav");
  EXPECT_TRUE(AudioDeviceOpen());
}
