/*
 * Walks the UTF-8 bytes once, changing letters in place, so the result has as many bytes as the
 * input. A lone 0xC3 at the end is copied as it is.
 */
#include "scoring/upper_case.h"

namespace Vessora::Tallykeep::V2 {

std::string UpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < utf8.size()) {
      // U+00E0..U+00FE are the small letters of U+00C0..U+00DE, except the division sign.
      unsigned char next = static_cast<unsigned char>(utf8[++i]);
      // "ã" is C3 A3 and becomes C3 83, "Ã". "ÿ" (C3 BF) falls outside the range because its
      // capital is not in this block.
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) next -= 0x20;
      out += static_cast<char>(c);
      out += static_cast<char>(next);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace Vessora::Tallykeep::V2
