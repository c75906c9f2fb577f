#pragma once
// Percent-escaping of text for addresses and form bodies. All functions take UTF-8 text and
// escape it byte by byte; none of them fails.
//
//   std::string body = FormEncode({{"email", email}, {"password", password}});
//   std::string url = base + "/gambling/" + EscapeDataString(id) + ".json";
//   std::string mail = "mailto:" + box + "?subject=" + EscapeUrlLegacy(subject);
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Ordered name/value pairs: request headers and form fields.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 escaping: the unreserved characters (A-Z a-z 0-9 - . _ ~) are kept, every other
// byte becomes %XX with upper-case hex. Also the escape for one path segment: a plain
// identifier such as "42" or "a1-b_c" comes out unchanged, while "/", "?", "#" and "%" cannot
// change the address's shape.
std::string EscapeDataString(std::string_view text);

// application/x-www-form-urlencoded: "name=value" pairs joined by "&" in the given order, each
// name and value escaped like EscapeDataString except that a blank becomes "+".
std::string FormEncode(const HttpFields& fields);

// The older escaping of web helpers, kept for addresses built the way the app always built
// them: a blank becomes "+", the bytes below 0x20 and above 0x7E and each of
// & ; : < > = ? ' / \ ! # % + $ , { } | ^ [ ] @ " ` become %xx with lower-case hex, every other
// byte is copied.
std::string EscapeUrlLegacy(std::string_view text);

}  // namespace platform
