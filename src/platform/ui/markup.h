#pragma once
// The label markup: <color=name> or <color=#rrggbb>…</color> and <b>…</b>, nestable. Anything
// else, including a tag that does not close, is plain text.
//
//   ParseMarkup("Por favor, preencha o campo <color=black><b>E-mail</b></color>.", base)
//   → "Por favor, preencha o campo " (base), "E-mail" (black, bold), "." (base)
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"

namespace platform {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
};

std::vector<TextRun> ParseMarkup(std::string_view text, Color baseColor, bool baseBold);
// The text as shown, without tags.
std::string StripMarkup(std::string_view text);

}  // namespace platform
