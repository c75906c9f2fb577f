/*
 * Measures the contrast of palette colours in each listed theme, then drives the preferences
 * screen to check that a chosen look takes effect, is stored and is read back. The contrast check
 * works on palette values alone and needs no running app. The second test changes the kit's theme
 * and text scale, which outlive the app object, so a guard puts them back. A restart is imitated
 * by resetting the kit and asking it to load the stored preferences again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/app_core.h"
#include "core/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/shell_screens.h"
#include "shell/theme.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Relative luminance as WCAG defines it: each channel is scaled to 0..1, its gamma curve is
// undone, and the three are weighted by how bright they look. Black gives 0 and white gives 1,
// since the weights add up to 1.
double Luminance(Color c) {
  auto channel = [](uint8_t v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour goes on top, so argument order does not matter and the result is at least 1.
// White on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Puts the standard look back for the tests that follow in this program.
struct AppearanceReset {
  ~AppearanceReset() {
    kit::UseTheme(Theme::Standard);
    kit::UseTextScale(1);
  }
};

TEST(ShellTheme, TextStandsOutFromWhatItIsDrawnOnInEveryTheme) {
  using Role = Color kit::Palette::*;
  // Text (or a symbol) over the fill it is drawn on, as the screens pair them.
  const std::pair<Role, Role> pairs[] = {
      {&kit::Palette::text, &kit::Palette::background},        {&kit::Palette::text, &kit::Palette::surface},
      {&kit::Palette::secondaryText, &kit::Palette::background}, {&kit::Palette::secondaryText, &kit::Palette::surface},
      {&kit::Palette::heading, &kit::Palette::background},     {&kit::Palette::heading, &kit::Palette::surface},
      {&kit::Palette::emphasis, &kit::Palette::background},    {&kit::Palette::accentText, &kit::Palette::background},
      {&kit::Palette::accentText, &kit::Palette::surface},     {&kit::Palette::onAccent, &kit::Palette::accent},
      {&kit::Palette::onAccent, &kit::Palette::positive},      {&kit::Palette::onAccent, &kit::Palette::negative},
      {&kit::Palette::onAccent, &kit::Palette::strong},        {&kit::Palette::onStrong, &kit::Palette::strong},
      {&kit::Palette::onStrongSoft, &kit::Palette::strong},    {&kit::Palette::onStrongSoft, &kit::Palette::accent},
      {&kit::Palette::highlight, &kit::Palette::strong},       {&kit::Palette::onHighlight, &kit::Palette::highlight},
      {&kit::Palette::text, &kit::Palette::chosen},            {&kit::Palette::heading, &kit::Palette::chosen},
      {&kit::Palette::text, &kit::Palette::divider},           {&kit::Palette::heading, &kit::Palette::divider},
      {&kit::Palette::onTable, &kit::Palette::table},          {&kit::Palette::winnerText, &kit::Palette::background},
      {&kit::Palette::negativeText, &kit::Palette::background}, {&kit::Palette::negativeText, &kit::Palette::surface},
  };
  for (const ThemeInfo& theme : Preferences::Themes()) {
    const kit::Palette& palette = kit::PaletteOf(theme.theme);
    // These are the WCAG minimum ratios for normal text: 4.5 for level AA and 7 for the stricter
    // AAA, asked only of the high contrast theme.
    const double least = theme.theme == Theme::HighContrast ? 7 : 4.5;
    for (size_t k = 0; k < std::size(pairs); ++k) {
      double ratio = Contrast(palette.*pairs[k].first, palette.*pairs[k].second);
      // A failure names the theme and the pair's zero-based place in the table, and the loop goes
      // on, so one run reports every pair that falls short.
      EXPECT_GE(ratio, least) << theme.key << ", pair " << k;
    }
  }
}

TEST(ShellTheme, AChosenThemeAndTextSizeApplyAtOnceAndAreReadBackAtTheNextStart) {
  // Declared before the app, so it is destroyed after it, and it also runs when an ASSERT leaves
  // the test early.
  AppearanceReset reset;
  test_support::TestApp app;
  RegisterShellScreens(app.engine().Screens());
  app.Register("Main", [](Object&) {});
  StartAppCore(app.engine());
  kit::UsePreferredAppearance();
  app.engine().LoadScreenNow("Preferences");
  app.backend.Frame();
  // Both helpers look their object up again on each call, so no reading relies on a pointer taken
  // before a tap changed the look.
  auto backdrop = [&] { return app.engine().FindByName("Backdrop")->GetComponent<Image>()->GetColor(); };
  auto captionSize = [&] {
    return app.engine().FindByName("Theme")->FindChild("Caption")->GetComponent<Label>()->FontSize();
  };
  EXPECT_EQ(backdrop(), kit::PaletteOf(Theme::Standard).background);
  const float standardSize = captionSize();

  ASSERT_TRUE(app.driver.Tap("Escuro").ok);
  app.backend.Frame();
  ASSERT_TRUE(app.driver.Tap("150%").ok);
  app.backend.Frame();
  EXPECT_EQ(app.engine().CurrentScreenName(), "Preferences");
  EXPECT_EQ(backdrop(), kit::PaletteOf(Theme::Dark).background);
  EXPECT_FLOAT_EQ(captionSize(), standardSize * 1.5f);
  EXPECT_EQ(Preferences::CurrentTheme(), Theme::Dark);
  EXPECT_EQ(Preferences::TextSize(), 150);

  // The next start reads them; values it does not know read as the standard look.
  kit::UseTheme(Theme::Standard);
  // With the kit back at the standard look, the dark palette and the 1.5 scale seen below can only
  // have come from the stored preferences.
  kit::UseTextScale(1);
  kit::UsePreferredAppearance();
  // Comparing addresses shows that the active palette is the dark one itself, not merely one with
  // equal colours.
  EXPECT_EQ(&kit::Colors(), &kit::PaletteOf(Theme::Dark));
  EXPECT_FLOAT_EQ(kit::TextScale(), 1.5f);
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the next line reads it. Neither value is an accepted choice, and each falls back on its own:
  // the theme to standard, the size to a scale of 1.
  std::ofstream(app.DataDir() / Preferences::kFileName) << R"({"Theme":"purple","TextSize":130})";
  kit::UsePreferredAppearance();
  EXPECT_EQ(&kit::Colors(), &kit::PaletteOf(Theme::Standard));
  EXPECT_FLOAT_EQ(kit::TextScale(), 1.0f);
  EXPECT_FALSE(Preferences::SetTextSize(130));
}

}  // namespace
