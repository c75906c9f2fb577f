#pragma once
// Small text helpers shared by the screens.
//
//   ToUpper("joão") == "JOÃO"                       // ASCII and Latin-1 letters, as a phone shows them
//   FormatOne("Partida {0}", "2") == "Partida 2"    // a composite format with one placeholder
//   ParseInteger(" +42 ") == 42                      // nullopt when not a whole 64-bit integer
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Upper case of UTF-8 text: ASCII letters and the accented letters of Latin-1 ("ç" → "Ç");
// every other character is kept as it is.
std::string ToUpper(std::string_view utf8);

// `pattern` with its first "{0}" replaced by `value`.
std::string FormatOne(std::string_view pattern, std::string_view value);

// A decimal integer with optional surrounding blanks and one leading "+" or "-".
std::optional<int64_t> ParseInteger(std::string_view text);

}  // namespace platform
