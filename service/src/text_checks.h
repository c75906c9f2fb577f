// Small checks on untrusted text shared by the form, upload and analytics validators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tk::service {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The number of code points of well-formed UTF-8 text.
std::size_t CountCodePoints(std::string_view text);

// `text` without leading and trailing ASCII blanks (space, tab, CR, LF).
std::string_view TrimBlanks(std::string_view text);

std::string AsciiLower(std::string_view text);

}  // namespace tk::service
