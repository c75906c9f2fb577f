/*
 * Locale-free helpers that work on bytes and return new values, leaving the caller's text
 * untouched.
 */
#include "platform/core/text.h"

#include <charconv>

namespace platform {

std::string ToUpper(std::string_view utf8) {
  std::string out(utf8);
  for (size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = char(c - 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE lower-case letters (but not U+00F7 ÷) sit 0x20 above their capitals.
      auto next = static_cast<unsigned char>(out[i + 1]);
      // "ç" is C3 A7 and becomes C3 87, so the length never changes. "ÿ" (C3 BF) stays, its
      // capital lying outside this block.
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) out[i + 1] = char(next - 0x20);
      ++i;
    }
  }
  return out;
}

std::string FormatOne(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  if (auto slot = text.find("{0}"); slot != std::string::npos) text.replace(slot, 3, value);
  return text;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
  if (text.front() == '+') text.remove_prefix(1);
  // from_chars reads a leading "-" but no "+", hence the strip above; a lone "+" or "++4" ends
  // here.
  if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, as in "42x"; a number beyond 64 bits sets the
  // error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace platform
