#pragma once
// The app's look in one place: the palette, the type scale and builders for the pieces every
// screen is made of. Designs place what these return with Transform().Place(...) and friends.
//
//   auto& title = kit::Text(root, "Title", "Escolha um jogo", kit::kTitle);
//   title.GetObject().Transform().StretchWidth(0, 140, 80, 40);
//   auto& ok = kit::TextButton(panel, "Confirmar", "Confirmar", kit::ButtonStyle::Primary);
//   ok.OnClick([this] { ... });
#include <memory>
#include <string>
#include <utility>

#include "platform/core/geometry.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"

namespace Vessora::Tallykeep::V2::kit {

using platform::Color;

// Palette: a card table's felt, paper cards, a gold accent.
inline constexpr Color kFelt = Color::Hex(0x1E6B52);
inline constexpr Color kFeltDark = Color::Hex(0x12343B);
inline constexpr Color kPaper = Color::Hex(0xF6F1E7);
inline constexpr Color kCard = Color::Hex(0xFFFFFF);
inline constexpr Color kGold = Color::Hex(0xE8B04A);
inline constexpr Color kRed = Color::Hex(0xC8553D);
inline constexpr Color kInk = Color::Hex(0x1F2A2E);
inline constexpr Color kMuted = Color::Hex(0x6B7A80);
inline constexpr Color kLine = Color::Hex(0xDCD3C3);
inline constexpr Color kDimmer = Color::Hex(0x000000, 255);
inline constexpr Color kScrim = Color::Hex(0x000000, 150);
// The banner carousel's scrim, darker, so the banners stand out.
inline constexpr Color kDeepScrim = Color::Hex(0x000000, 170);

// Type scale, in design units.
inline constexpr float kDisplay = 120;
inline constexpr float kTitle = 44;
inline constexpr float kHeading = 36;
inline constexpr float kBody = 30;
inline constexpr float kSmall = 24;

// Radii and touch sizes.
inline constexpr float kRadius = 22;
inline constexpr float kButtonHeight = 96;
inline constexpr float kMargin = 40;

enum class ButtonStyle { Primary, Secondary, Danger, Ghost };

// A full-screen backdrop in the screen's colour.
platform::Image& Backdrop(platform::Object& root, Color color = kPaper);
// The dark layer of a dialog, on the dialog's own full-screen object: it stops taps beneath.
platform::Image& Scrim(platform::Object& dialog, Color color = kScrim);
// A rounded panel; `catchesTaps` makes it stop taps (dialog bodies do).
platform::Image& Panel(platform::Object& parent, std::string name, Color color, float radius = kRadius,
                       bool catchesTaps = false);
platform::Label& Text(platform::Object& parent, std::string name, std::string text, float size = kBody,
                      Color color = kInk, platform::HAlign align = platform::HAlign::Center);
// A rounded button with a centred caption; the caption label is a child named "Caption".
platform::Button& TextButton(platform::Object& parent, std::string name, std::string caption,
                             ButtonStyle style = ButtonStyle::Primary);
// The pair at the bottom of a set-up screen: a secondary button on the left ("Regras") and
// the primary one on the right ("Próximo", "Começar").
struct ButtonPair {
  platform::Button* secondary;
  platform::Button* primary;
};
ButtonPair BottomButtons(platform::Object& parent, std::pair<std::string, std::string> secondary,
                         std::pair<std::string, std::string> primary);
// A round button showing a short symbol ("+", "−", "≡", "?").
platform::Button& RoundButton(platform::Object& parent, std::string name, std::string symbol, float diameter,
                              Color background = kFelt, Color foreground = kCard);
// A button showing a picture asset.
platform::Button& PictureButton(platform::Object& parent, std::string name, const std::string& pictureAsset);
// A text field on a white rounded box, with a placeholder.
platform::TextField& Field(platform::Object& parent, std::string name, std::string placeholder,
                           platform::TextField::Content content = platform::TextField::Content::Standard);
// A choice chip: a toggle with a caption that turns gold when on.
platform::Toggle& Choice(platform::Object& parent, std::string name, std::string caption, bool on,
                         platform::ToggleGroup* group);
// A panel group for fading: hidden (opacity 0, no input) or shown.
platform::PanelGroup& FadeGroup(platform::Object& object, bool shown);

}  // namespace Vessora::Tallykeep::V2::kit
