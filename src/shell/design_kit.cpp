/*
 * Assembles the shared interface pieces from objects and components. Most builders add a named
 * child to the parent and return its main component, through which the caller reaches the object
 * to place it and attach callbacks; Scrim and FadeGroup instead add a component to the object they
 * are given. Captions, symbols and field texts go through Text, so the user's text scale applies
 * to them in one place.
 */
#include "shell/design_kit.h"

#include "platform/ui/picture.h"

namespace Vessora::Tallykeep::V2::kit {

using namespace platform;

Image& Backdrop(Object& root, Color color) {
  Object& backdrop = root.AddChild("Backdrop");
  backdrop.Transform().Stretch();
  return backdrop.AddComponent<Image>(color);
}

Image& Scrim(Object& dialog, Color color) {
  auto& scrim = dialog.AddComponent<Image>(color);
  scrim.SetCatchesTaps(true);
  return scrim;
}

Image& Panel(Object& parent, std::string name, Color color, float radius, bool catchesTaps) {
  Object& panel = parent.AddChild(std::move(name));
  auto& image = panel.AddComponent<Image>(color);
  image.SetCornerRadius(radius);
  image.SetCatchesTaps(catchesTaps);
  return image;
}

Label& Text(Object& parent, std::string name, std::string text, float size, Color color, HAlign align) {
  Object& object = parent.AddChild(std::move(name));
  // Callers pass unscaled sizes: at a scale of 1.5, kBody becomes 30 * 1.5 = 45. Scaling a size
  // beforehand would apply it twice. The object's box is not scaled, so larger text has to fit the
  // place the caller gives it.
  auto& label = object.AddComponent<Label>(std::move(text), size * TextScale(), color);
  label.SetAlignment(align, VAlign::Middle);
  return label;
}

Button& TextButton(Object& parent, std::string name, std::string caption, ButtonStyle style) {
  const Palette& colors = Colors();
  // These are the Primary colours, and the switch replaces what differs: Danger changes the
  // background and keeps onAccent for the caption, while Ghost has a clear background.
  Color background = colors.accent, foreground = colors.onAccent;
  switch (style) {
    case ButtonStyle::Primary: break;
    case ButtonStyle::Secondary: background = colors.surface; foreground = colors.accentText; break;
    case ButtonStyle::Danger: background = colors.negative; break;
    case ButtonStyle::Ghost: background = kClear; foreground = colors.accentText; break;
  }
  Object& object = parent.AddChild(std::move(name));
  object.Transform().SetSizeDelta({480, kButtonHeight});
  auto& image = object.AddComponent<Image>(background);
  // Half the height, 96 / 2 = 48, makes the ends semicircles; a caller that sets another height
  // loses that shape.
  image.SetCornerRadius(kButtonHeight / 2);
  auto& button = object.AddComponent<Button>();
  auto& label = Text(object, "Caption", std::move(caption), kBody, foreground);
  label.SetBold(true);
  // With wrapping off the caption stays on one line, inset by 12 units so that it keeps clear of
  // the rounded ends.
  label.SetWrap(false);
  label.GetObject().Transform().Stretch(12);
  return button;
}

Button& RoundButton(Object& parent, std::string name, std::string symbol, float diameter) {
  return RoundButton(parent, std::move(name), std::move(symbol), diameter, Colors().accent, Colors().onAccent);
}

Button& RoundButton(Object& parent, std::string name, std::string symbol, float diameter, Color background,
                    Color foreground) {
  Object& object = parent.AddChild(std::move(name));
  object.Transform().SetSizeDelta({diameter, diameter});
  auto& image = object.AddComponent<Image>(background);
  image.SetCornerRadius(diameter / 2);
  auto& button = object.AddComponent<Button>();
  // The symbol follows the diameter: a 96-unit button gets 96 * 0.55 = 52.8, which Text then
  // multiplies by the user's scale.
  auto& label = Text(object, "Symbol", std::move(symbol), diameter * 0.55f, foreground);
  label.SetBold(true);
  label.SetWrap(false);
  label.GetObject().Transform().Stretch();
  return button;
}

// Sets no size, unlike the other buttons, so the caller must give it one. The picture keeps its
// proportions inside that box.
Button& PictureButton(Object& parent, std::string name, const std::string& pictureAsset) {
  Object& object = parent.AddChild(std::move(name));
  auto& image = object.AddComponent<Image>(kNoTint, Picture::FromAsset(pictureAsset));
  image.SetPreserveAspect(true);
  return object.AddComponent<Button>();
}

TextField& Field(Object& parent, std::string name, std::string placeholder, TextField::Content content) {
  Object& object = parent.AddChild(std::move(name));
  object.Transform().SetSizeDelta({600, kTouchTarget});
  auto& box = object.AddComponent<Image>(Colors().surface);
  box.SetCornerRadius(16);
  auto& hint = Text(object, "Placeholder", std::move(placeholder), kBody, Colors().secondaryText, HAlign::Left);
  hint.SetWrap(false);
  hint.GetObject().Transform().Stretch(0);
  // Stretched and then narrowed by 48: in the default width of 600 the line is 552 wide. The typed
  // text below gets the same rectangle, so it starts where the placeholder did.
  hint.GetObject().Transform().SetSizeDelta({-48, 0});
  auto& text = Text(object, "Text", "", kBody, Colors().text, HAlign::Left);
  text.SetWrap(false);
  text.GetObject().Transform().Stretch(0);
  text.GetObject().Transform().SetSizeDelta({-48, 0});
  // The field works on these two labels, so both have to exist before it is added.
  auto& field = object.AddComponent<TextField>(&text, &hint);
  field.SetContentType(content);
  return field;
}

Toggle& Choice(Object& parent, std::string name, std::string caption, bool on, ToggleGroup* group) {
  Object& object = parent.AddChild(std::move(name));
  object.Transform().SetSizeDelta({200, kTouchTarget});
  auto& box = object.AddComponent<Image>(Colors().surface);
  box.SetCornerRadius(kTouchTarget / 2);
  // Added before the caption because later siblings are drawn on top: the mark fills the whole
  // chip with the chosen colour and would otherwise cover the text.
  Object& mark = object.AddChild("On");
  mark.Transform().Stretch();
  mark.AddComponent<Image>(Colors().chosen).SetCornerRadius(kTouchTarget / 2);
  auto& label = Text(object, "Caption", std::move(caption), kBody, Colors().text);
  label.SetBold(true);
  label.SetWrap(false);
  label.GetObject().Transform().Stretch(8);
  auto& toggle = object.AddComponent<Toggle>(on);
  toggle.SetCheckmark(&mark);
  // Without a group the chip switches on and off independently of others.
  if (group) toggle.SetGroup(group);
  return toggle;
}

// Both input flags follow `shown`, so a group that starts transparent neither takes nor blocks
// taps until someone changes them, as BasicModal::Show does.
PanelGroup& FadeGroup(Object& object, bool shown) {
  return object.AddComponent<PanelGroup>(shown ? 1.0f : 0.0f, shown, shown);
}

// In each pair the first string is the object's name and the second its caption.
ButtonPair BottomButtons(Object& parent, std::pair<std::string, std::string> secondary,
                         std::pair<std::string, std::string> primary) {
  // Across the 720-unit design the left button covers 40 to 340 and the right one 380 to 680, so
  // the gap equals the margins of 40. Wider buttons or margins close that gap.
  constexpr float kWidth = 300, kBottom = -50;
  auto& left = TextButton(parent, std::move(secondary.first), std::move(secondary.second), ButtonStyle::Secondary);
  left.GetObject().Transform().Place({0, 1}, {kMargin, kBottom}, {kWidth, kButtonHeight});
  auto& right = TextButton(parent, std::move(primary.first), std::move(primary.second));
  right.GetObject().Transform().Place({1, 1}, {-kMargin, kBottom}, {kWidth, kButtonHeight});
  return {&left, &right};
}

}  // namespace Vessora::Tallykeep::V2::kit
