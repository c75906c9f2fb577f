// Escaping of outside text for addresses and form bodies: the form body must read back, with
// the service's own form parser, as exactly the fields the app sent; an escaped path segment
// or mail address must decode to its text and never change the address's shape.
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/web_service.h"
#include "fuzz_support.h"
#include "platform/net/url_escape.h"
#include "setup/chooser_controller.h"

namespace {

namespace V2 = Vessora::Tallykeep::V2;

bool IsHex(char c, bool upper) {
  return (c >= '0' && c <= '9') || (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f'));
}

// Every byte is kept or a well-formed %XX, and the escape decodes back to the text.
void CheckEscape(std::string_view text, const std::string& escaped, std::string_view kept, bool upperHex) {
  for (size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c == '%') {
      if (i + 2 >= escaped.size()) std::abort();
      if (!IsHex(escaped[i + 1], upperHex) || !IsHex(escaped[i + 2], upperHex)) std::abort();
      i += 2;
    } else if (kept.find(c) == std::string_view::npos) {
      std::abort();
    }
  }
  if (httplib::detail::decode_url(escaped, false) != text) std::abort();
}

constexpr std::string_view kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

std::string LegacyKept() {
  std::string kept;
  for (int c = 0x21; c <= 0x7E; ++c)
    if (std::string_view("&;:<>=?'/\\!#%+$,{}|^[]@\"`").find(char(c)) == std::string_view::npos) kept += char(c);
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz_support::AsText(data, size);
  static const std::string legacyKept = LegacyKept();

  CheckEscape(text, platform::EscapeDataString(text), kUnreserved, true);
  CheckEscape(text, V2::ChooserController::MyEscapeUrl(text), legacyKept, false);
  std::string legacy = platform::EscapeUrlLegacy(text);
  std::replace(legacy.begin(), legacy.end(), '+', ' ');
  if (httplib::detail::decode_url(legacy, false) != text) std::abort();

  std::string resource = V2::ResourceWithId("/gambling/{0}.json", text);
  if (resource.rfind("/gambling/", 0) != 0 || resource.find_first_of("/?#", 1) != std::string("/gambling").size())
    std::abort();

  // Fields as "name NUL value NUL name NUL value ...". The app names every field; the
  // service's parser reads "=value" as a field named by the value, so unnamed ones are left out;
  // it also reads a repeated "name=value" once.
  std::vector<std::string> parts = fuzz_support::SplitAtNul(text);
  platform::HttpFields fields;
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].empty()) fields.emplace_back(parts[i], parts[i + 1]);
  httplib::Params parsed;
  httplib::detail::parse_query_text(platform::FormEncode(fields), parsed);
  std::vector<std::pair<std::string, std::string>> sent(fields.begin(), fields.end()), received(parsed.begin(), parsed.end());
  std::sort(sent.begin(), sent.end());
  sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
  std::sort(received.begin(), received.end());
  if (sent != received) std::abort();
  return 0;
}
