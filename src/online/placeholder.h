#pragma once
// Filling the "{0}" of a design's text ("Partida {0}", "/gambling/{0}.json").
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

// `pattern` with its first "{0}" replaced by `value`.
inline std::string FillPlaceholder(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  if (auto slot = text.find("{0}"); slot != std::string::npos) text.replace(slot, 3, value);
  return text;
}

}  // namespace Vessora::Tallykeep::V2
