/*
 * Turns text into escaped text through one shared loop, Escape, which the public functions steer
 * with a test for the bytes to escape, a hex alphabet and a rule for blanks.
 */
#include "platform/net/url_escape.h"

namespace platform {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// A blank is not in this set; Escape turns it into "+" before asking.
bool IsLegacyReserved(unsigned char c) {
  constexpr std::string_view reserved = "&;:<>=?'/\\!#%+$,{}|^[]@\"`";
  return c < 0x20 || c > 0x7E || reserved.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr const char* kUpperHex = "0123456789ABCDEF";
constexpr const char* kLowerHex = "0123456789abcdef";

enum class Blank { Escaped, AsPlus };

template <class ShouldEscape>
std::string Escape(std::string_view text, ShouldEscape shouldEscape, const char* hexDigits, Blank blank) {
  std::string out;
  out.reserve(text.size());
  // The bytes must be unsigned: a negative char would break the range tests and the shift that
  // indexes hexDigits.
  for (unsigned char c : text) {
    if (c == ' ' && blank == Blank::AsPlus) {
      out += '+';
    } else if (shouldEscape(c)) {
      out += '%';
      // High half first: "é" is the bytes C3 A9 and gives %C3%A9, or %c3%a9 with the lower-case
      // digits.
      out += hexDigits[c >> 4];
      out += hexDigits[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool IsReserved(unsigned char c) { return !IsUnreserved(c); }

}  // namespace

std::string EscapeDataString(std::string_view text) {
  return Escape(text, IsReserved, kUpperHex, Blank::Escaped);
}

std::string FormEncode(const HttpFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += Escape(name, IsReserved, kUpperHex, Blank::AsPlus);
    out += '=';
    out += Escape(value, IsReserved, kUpperHex, Blank::AsPlus);
  }
  return out;
}

std::string EscapeUrlLegacy(std::string_view text) {
  return Escape(text, IsLegacyReserved, kLowerHex, Blank::AsPlus);
}

}  // namespace platform
