#pragma once
// The app's look in one place: the colour roles (shell/theme.h), the type scale and builders for
// the pieces every screen is made of. Designs place what these return with Transform().Place(...) and friends.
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
#include "shell/theme.h"

namespace Vessora::Tallykeep::V2::kit {

using platform::Color;

// Type scale, in design units.
inline constexpr float kDisplay = 120;
inline constexpr float kTitle = 44;
inline constexpr float kHeading = 36;
inline constexpr float kBody = 30;
inline constexpr float kSmall = 24;

// Radii and touch sizes.
inline constexpr float kRadius = 22;
// The least a control takes both ways: 48 dp, the design being 720 units across 360 dp.
inline constexpr float kTouchTarget = 96;
inline constexpr float kButtonHeight = kTouchTarget;
inline constexpr float kMargin = 40;

enum class ButtonStyle { Primary, Secondary, Danger, Ghost };

// A full-screen backdrop in the screen's colour.
platform::Image& Backdrop(platform::Object& root, Color color = Colors().background);
// The dark layer of a dialog, on the dialog's own full-screen object: it stops taps beneath.
platform::Image& Scrim(platform::Object& dialog, Color color = Colors().scrim);
// A rounded panel; `catchesTaps` makes it stop taps (dialog bodies do).
platform::Image& Panel(platform::Object& parent, std::string name, Color color, float radius = kRadius,
                       bool catchesTaps = false);
// Its size is drawn at the text size the user chose (kit::TextScale()).
platform::Label& Text(platform::Object& parent, std::string name, std::string text, float size = kBody,
                      Color color = Colors().text, platform::HAlign align = platform::HAlign::Center);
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
// A round button showing a short symbol ("+", "−", "≡", "?"), by default an accent one.
platform::Button& RoundButton(platform::Object& parent, std::string name, std::string symbol, float diameter);
platform::Button& RoundButton(platform::Object& parent, std::string name, std::string symbol, float diameter,
                              Color background, Color foreground);
// A button showing a picture asset.
platform::Button& PictureButton(platform::Object& parent, std::string name, const std::string& pictureAsset);
// A text field on a white rounded box, with a placeholder.
platform::TextField& Field(platform::Object& parent, std::string name, std::string placeholder,
                           platform::TextField::Content content = platform::TextField::Content::Standard);
// A choice chip: a toggle with a caption whose chip takes the chosen colour when on.
platform::Toggle& Choice(platform::Object& parent, std::string name, std::string caption, bool on,
                         platform::ToggleGroup* group);
// A panel group for fading: hidden (opacity 0, no input) or shown.
platform::PanelGroup& FadeGroup(platform::Object& object, bool shown);

}  // namespace Vessora::Tallykeep::V2::kit
