/*
 * Keeps the app's three fixed palettes and the two settings that decide how parts are drawn: a
 * pointer to the palette in use and a text scale. UsePreferredAppearance reads both choices from
 * the preferences and stores them, and Colors and TextScale give them to whoever builds a part.
 * Changing them repaints no existing part; apart from the engine's margin colour, the new values
 * count from the next read. The settings are plain globals without a lock, so they should be
 * changed and read on one thread.
 */
#include "shell/theme.h"

#include <cstdio>

#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2::kit {
namespace {

// A card table's felt, paper cards, a gold accent.
constexpr Palette kStandard{
    .background = Color::Hex(0xF6F1E7),
    .surface = Color::Hex(0xFFFFFF),
    .text = Color::Hex(0x1F2A2E),
    .emphasis = Color::Hex(0x000000),
    .secondaryText = Color::Hex(0x5D6B71),
    .heading = Color::Hex(0x12343B),
    .accent = Color::Hex(0x1E6B52),
    .accentText = Color::Hex(0x1E6B52),
    .onAccent = Color::Hex(0xFFFFFF),
    .strong = Color::Hex(0x12343B),
    .onStrong = Color::Hex(0xFFFFFF),
    .onStrongSoft = Color::Hex(0xF6F1E7),
    .highlight = Color::Hex(0xE8B04A),
    .onHighlight = Color::Hex(0x12343B),
    .positive = Color::Hex(0x1E6B52),
    .negative = Color::Hex(0xB8482F),
    .negativeText = Color::Hex(0xB8482F),
    .divider = Color::Hex(0xDCD3C3),
    .chosen = Color::Hex(0xE8B04A),
    .table = Color::Hex(0x1E6B52),
    .tableGlow = Color::Hex(0x23795D),
    .onTable = Color::Hex(0xF6F1E7),
    .winnerText = Color::Hex(0x8C5F0A),
    .unlit = Color::Hex(0x000000, 70),
    .openRow = Color::Hex(0xE8B04A, 70),
    .social = Color::Hex(0x3B5998),
    .scrim = Color::Hex(0x000000, 150),
    .deepScrim = Color::Hex(0x000000, 170),
    .dimmer = Color::Hex(0x000000, 255),
    .series = {Color::Hex(0x1E6B52), Color::Hex(0xC8553D), Color::Hex(0xE8B04A), Color::Hex(0x12343B),
               Color::Hex(0x7A5CA8), Color::Hex(0x3C8DBC)},
};

// The same table at night: dark slate cards, the felt darker, gold kept.
constexpr Palette kDark{
    .background = Color::Hex(0x121A1C),
    .surface = Color::Hex(0x1E292C),
    .text = Color::Hex(0xECEFF1),
    .emphasis = Color::Hex(0xFFFFFF),
    .secondaryText = Color::Hex(0xA7B4B9),
    .heading = Color::Hex(0xF3E9D2),
    .accent = Color::Hex(0x17644A),
    .accentText = Color::Hex(0x6FD1A6),
    .onAccent = Color::Hex(0xFFFFFF),
    .strong = Color::Hex(0x0B2328),
    .onStrong = Color::Hex(0xFFFFFF),
    .onStrongSoft = Color::Hex(0xE6DFD0),
    .highlight = Color::Hex(0xF0BE5A),
    .onHighlight = Color::Hex(0x142025),
    .positive = Color::Hex(0x17644A),
    .negative = Color::Hex(0xB8482F),
    .negativeText = Color::Hex(0xFF8A75),
    .divider = Color::Hex(0x4A5A5F),
    .chosen = Color::Hex(0x7A5410),
    .table = Color::Hex(0x143A2F),
    .tableGlow = Color::Hex(0x1A4739),
    .onTable = Color::Hex(0xF6F1E7),
    .winnerText = Color::Hex(0xF0BE5A),
    .unlit = Color::Hex(0xFFFFFF, 60),
    .openRow = Color::Hex(0xF0BE5A, 50),
    .social = Color::Hex(0x3B5998),
    .scrim = Color::Hex(0x000000, 180),
    .deepScrim = Color::Hex(0x000000, 200),
    .dimmer = Color::Hex(0x000000, 255),
    .series = {Color::Hex(0x4FC08D), Color::Hex(0xFF8A75), Color::Hex(0xF0BE5A), Color::Hex(0x8FB8DE),
               Color::Hex(0xB89AE6), Color::Hex(0x5CC8F0)},
};

// White and yellow on black, fills dark enough for white text.
constexpr Palette kHighContrast{
    .background = Color::Hex(0x000000),
    .surface = Color::Hex(0x141414),
    .text = Color::Hex(0xFFFFFF),
    .emphasis = Color::Hex(0xFFFF00),
    .secondaryText = Color::Hex(0xE6E6E6),
    .heading = Color::Hex(0xFFFFFF),
    .accent = Color::Hex(0x003D99),
    .accentText = Color::Hex(0xFFE14D),
    .onAccent = Color::Hex(0xFFFFFF),
    .strong = Color::Hex(0x1A1A1A),
    .onStrong = Color::Hex(0xFFFFFF),
    .onStrongSoft = Color::Hex(0xFFFFFF),
    .highlight = Color::Hex(0xFFE14D),
    .onHighlight = Color::Hex(0x000000),
    .positive = Color::Hex(0x005C2E),
    .negative = Color::Hex(0xA3001B),
    .negativeText = Color::Hex(0xFF9E9E),
    .divider = Color::Hex(0x555555),
    .chosen = Color::Hex(0x003D99),
    .table = Color::Hex(0x0B2B1E),
    .tableGlow = Color::Hex(0x0B2B1E),
    .onTable = Color::Hex(0xFFFFFF),
    .winnerText = Color::Hex(0xFFE14D),
    .unlit = Color::Hex(0xFFFFFF, 90),
    .openRow = Color::Hex(0xFFE14D, 60),
    .social = Color::Hex(0x1F3A73),
    // A grey veil, so a black dialog stands out from the black screen beneath.
    .scrim = Color::Hex(0x3A3A3A, 225),
    .deepScrim = Color::Hex(0x3A3A3A, 235),
    .dimmer = Color::Hex(0x000000, 255),
    .series = {Color::Hex(0x33FF99), Color::Hex(0xFF6B6B), Color::Hex(0xFFE14D), Color::Hex(0x66CCFF),
               Color::Hex(0xFF99FF), Color::Hex(0xFFFFFF)},
};

// Starts at the standard palette, so Colors works even before any preference has been read. It
// points at constants that last as long as the program and is not null.
const Palette* current = &kStandard;

float textScale = 1;

}  // namespace

// A reference kept from here goes on naming the old palette after a theme change, so call it
// afresh for each build.
const Palette& Colors() { return *current; }

// Looks a palette up without switching to it, which allows showing a theme that is not in use.
const Palette& PaletteOf(Theme theme) {
  switch (theme) {
    case Theme::Dark: return kDark;
    case Theme::HighContrast: return kHighContrast;
    // Standard leaves the switch and shares the final return with any value outside the enum. With
    // no default case, compilers can warn when a new theme is left out here.
    case Theme::Standard: break;
  }
  return kStandard;
}

void UseTheme(Theme theme) { current = &PaletteOf(theme); }

float TextScale() { return textScale; }

// Stores the factor as given, with no limits; 1 means the normal size.
void UseTextScale(float scale) { textScale = scale; }

void UsePreferredAppearance() {
  // The theme must be set before the margin colour is read below, or the margins would take the
  // previous theme's strong colour.
  UseTheme(Preferences::CurrentTheme());
  // The preference is a percentage: 125 becomes 1.25.
  UseTextScale(Preferences::TextSize() / 100.0f);
  // The appearance may be set before an engine exists; the margins are then left alone, and a
  // later call has to colour them.
  if (platform::Engine::HasCurrent()) platform::Engine::Current().SetMarginColor(Colors().strong);
}

std::string MarkupColor(Color color) {
  if (color == Color::Hex(0x000000)) return "black";
  // Exactly enough for the hash, six digits and the closing zero.
  char hex[8];
  // Two digits per channel keep leading zeros, so 0x005C2E gives "#005C2E". Opacity is not
  // written, so a translucent colour loses it in markup.
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", color.r, color.g, color.b);
  return hex;
}

}  // namespace Vessora::Tallykeep::V2::kit
