#pragma once
// The colour roles of the app's look. Screens and components never keep a colour of their own:
// they take every colour from the current theme's roles when they build or recolour a part, so
// a theme change reaches a screen the next time it is built.
//
//   kit::Panel(content, "Card", kit::Colors().surface);
//   kit::Text(card, "Title", "Placar", kit::kTitle, kit::Colors().heading);
//
// "On" roles are the text and symbols drawn over the role they name (onAccent over accent,
// positive and negative; onStrong over strong; onHighlight over highlight; onTable over table).
#include <array>
#include <string>

#include "core/preferences.h"
#include "platform/core/geometry.h"

namespace Vessora::Tallykeep::V2::kit {

using platform::Color;

struct Palette {
  Color background;     // a screen's backdrop, a dialog's card, the sidebar, cards on the table
  Color surface;        // cards, rows and fields laid on the background
  Color text;           // body text on background or surface
  Color emphasis;       // a word set apart inside text (a dialog's field name)
  Color secondaryText;  // hints, captions, times, placeholders
  Color heading;        // titles, names and numbers that stand out on background or surface
  Color accent;         // primary buttons, the account band, markers
  Color accentText;     // text in the accent's colour on background or surface (links, secondary buttons)
  Color onAccent;       // over accent, positive and negative
  Color strong;         // the task bar, the sheet's bars, the clock, the trophy's backdrop
  Color onStrong;       // text over strong
  Color onStrongSoft;   // quieter text over strong, accent and table
  Color highlight;      // chosen chips, stars, totals, the clock's digits (over strong too)
  Color onHighlight;    // text over highlight
  Color positive;       // adding points
  Color negative;       // taking points off, deleting
  Color negativeText;   // the negative's colour as text or a symbol on background or surface
  Color divider;        // lines, a switch that is off
  Color chosen;         // a chosen chip (its caption keeps the text role, so both states read)
  Color table;          // the felt of the play and loading screens
  Color tableGlow;      // the loading screen's glow on the felt
  Color onTable;        // text straight on the felt
  Color winnerText;     // a winner's line in the results dialog
  Color unlit;          // a star not won
  Color openRow;        // the open match's row in the score sheet
  Color social;         // the social sign-in button
  Color scrim;          // under a dialog
  Color deepScrim;      // under the banner carousel
  Color dimmer;         // under the sidebar (faded by its panel group)
  std::array<Color, 6> series;  // chart lines, one per player
};

// The current theme's roles, and the factor every text size is drawn at (1, 1.25, 1.5).
const Palette& Colors();
float TextScale();
// Set at start and when "Configurações" changes them (shell/appearance.h).
const Palette& PaletteOf(Theme theme);
void UseTheme(Theme theme);
void UseTextScale(float scale);
// The theme and text size the user chose in "Configurações"; the window's margins take the
// theme's strong colour.
void UsePreferredAppearance();

// The colour as label markup names it ("black", "#1E6B52").
std::string MarkupColor(Color color);

// Pictures keep their own colours (a white tint), and a part that starts invisible is clear.
inline constexpr Color kNoTint = Color::Hex(0xFFFFFF);
inline constexpr Color kClear = Color::Hex(0xFFFFFF, 0);

}  // namespace Vessora::Tallykeep::V2::kit
