#include "shell/theme.h"

#include <cstdio>

namespace Vessora::Tallykeep::V2::kit {
namespace {

// A card table's felt, paper cards, a gold accent.
constexpr Palette kStandard{
    .background = Color::Hex(0xF6F1E7),
    .surface = Color::Hex(0xFFFFFF),
    .text = Color::Hex(0x1F2A2E),
    .emphasis = Color::Hex(0x000000),
    .secondaryText = Color::Hex(0x6B7A80),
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
    .negative = Color::Hex(0xC8553D),
    .divider = Color::Hex(0xDCD3C3),
    .chosen = Color::Hex(0xE8B04A),
    .table = Color::Hex(0x1E6B52),
    .tableGlow = Color::Hex(0x23795D),
    .onTable = Color::Hex(0xF6F1E7),
    .winnerText = Color::Hex(0xB07A12),
    .unlit = Color::Hex(0x000000, 70),
    .openRow = Color::Hex(0xE8B04A, 70),
    .social = Color::Hex(0x3B5998),
    .scrim = Color::Hex(0x000000, 150),
    .deepScrim = Color::Hex(0x000000, 170),
    .dimmer = Color::Hex(0x000000, 255),
    .series = {Color::Hex(0x1E6B52), Color::Hex(0xC8553D), Color::Hex(0xE8B04A), Color::Hex(0x12343B),
               Color::Hex(0x7A5CA8), Color::Hex(0x3C8DBC)},
};

const Palette* current = &kStandard;

}  // namespace

const Palette& Colors() { return *current; }

std::string MarkupColor(Color color) {
  if (color == Color::Hex(0x000000)) return "black";
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", color.r, color.g, color.b);
  return hex;
}

}  // namespace Vessora::Tallykeep::V2::kit
