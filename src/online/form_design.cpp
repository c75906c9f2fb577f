/*
 * Builds the stacked pieces of the account forms on top of the design kit. Each piece is placed at
 * a y the caller gives; Heading returns the y where the next piece may start, while for the others
 * the caller adds the heights itself.
 */
#include "online/form_design.h"

#include "platform/ui/panel_group.h"

namespace Vessora::Tallykeep::V2::form {

using namespace platform;

Object& FormArea(Object& root, const std::string& name) {
  kit::Backdrop(root);
  Object& area = root.AddChild(name);
  area.Transform().Stretch();
  area.AddComponent<PanelGroup>();
  return area;
}

// The title takes 64 from top and the subtitle runs from top + 70 to top + 154, so the returned
// top + 170 leaves a gap of 16.
float Heading(Object& parent, const std::string& title, const std::string& subtitle, float top) {
  auto& heading = kit::Text(parent, "Heading", title, kit::kTitle, kit::Colors().heading);
  heading.SetBold(true);
  heading.SetWrap(false);
  heading.SetShrinkToFit(28);
  heading.GetObject().Transform().Place({0.5f, 0}, {0, top}, {kWidth, 64});
  auto& line = kit::Text(parent, "Subtitle", subtitle, kit::kBody, kit::Colors().secondaryText);
  line.GetObject().Transform().Place({0.5f, 0}, {0, top + 70}, {kWidth, 84});
  return top + 170;
}

void Caption(Object& parent, const std::string& text, float top) {
  // The caption's text also serves as its object's name.
  auto& caption = kit::Text(parent, text, text, kit::kSmall, kit::Colors().heading, HAlign::Left);
  caption.SetBold(true);
  caption.GetObject().Transform().Place({0.5f, 0}, {0, top}, {kWidth, 40});
}

TextField& CaptionedField(Object& parent, const std::string& name, const std::string& caption,
                          const std::string& placeholder, float top, TextField::Content content) {
  Caption(parent, caption, top);
  auto& field = kit::Field(parent, name, placeholder, content);
  // The caption is 40 high, so starting the field at 48 leaves 8 between them.
  field.GetObject().Transform().Place({0.5f, 0}, {0, top + 48}, {kWidth, kFieldHeight});
  return field;
}

Button& WideButton(Object& parent, const std::string& name, const std::string& caption, float top,
                   kit::ButtonStyle style) {
  auto& button = kit::TextButton(parent, name, caption, style);
  button.GetObject().Transform().Place({0.5f, 0}, {0, top}, {kWidth, kit::kButtonHeight});
  return button;
}

}  // namespace Vessora::Tallykeep::V2::form
