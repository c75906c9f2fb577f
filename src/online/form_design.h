#pragma once
// Pieces shared by the account screens' designs: the form area under the task bar, a heading,
// captioned big text fields and wide buttons, stacked from the top of the canvas.
#include <string>

#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2::form {

inline constexpr float kWidth = 640;
inline constexpr float kFieldHeight = 96;

// The screen's backdrop and the form's own object: it fills the screen and carries the
// panel group that stops the form's input while a request runs.
platform::Object& FormArea(platform::Object& root, const std::string& name);
// A bold heading with a muted line beneath it; returns the y below them.
float Heading(platform::Object& parent, const std::string& title, const std::string& subtitle, float top);
// A caption above a big field; returns the field. The field's object is named `name`.
platform::TextField& CaptionedField(platform::Object& parent, const std::string& name, const std::string& caption,
                                    const std::string& placeholder, float top,
                                    platform::TextField::Content content = platform::TextField::Content::Standard);
// The caption over a row of controls, at `top`; the row sits 48 below it.
void Caption(platform::Object& parent, const std::string& text, float top);
platform::Button& WideButton(platform::Object& parent, const std::string& name, const std::string& caption, float top,
                             kit::ButtonStyle style = kit::ButtonStyle::Primary);

}  // namespace Vessora::Tallykeep::V2::form
