/*
 * Builds JSON replies, finds out who is asking, and decides whether a reply goes out compressed.
 * SendRetryLater() and RequireUser() reply through SendMessage(), and that through SendJson(), so
 * these replies share one content type, the one GzipJsonBody() looks for. The compression step
 * reads the request's Accept-Encoding through AcceptsEncoding(), which leaves the parsing to
 * AcceptsCoding() and the small helpers above it.
 */
#include "http_support.h"

#include <algorithm>
#include <cctype>

#include "clock.h"
#include "credentials.h"
#include "gzip.h"

namespace tk::service {

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  // Stored texts are checked UTF-8; replacing stays a guard so that a reply is always sent.
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType);
}

void SendMessage(httplib::Response& res, int status, std::string_view text) {
  SendJson(res, status, {{"message", text}});
}

void SendRetryLater(httplib::Response& res, int status, std::int64_t seconds, std::string_view text) {
  SendMessage(res, status, text);
  res.set_header("Retry-After", std::to_string(seconds));
}

// X-Real-IP counts only when the peer itself is the proxy; from anyone else it would let a client
// choose its own address. An empty `trusted_proxy` means there is none.
std::string ClientAddress(const httplib::Request& req, const std::string& trusted_proxy) {
  if (!trusted_proxy.empty() && req.remote_addr == trusted_proxy && req.has_header("X-Real-IP")) {
    return req.get_header_value("X-Real-IP");
  }
  return req.remote_addr;
}

// A header that yields no digest gets its 401 without a database lookup, with the same message as
// a token that has no owner.
std::optional<TokenOwner> RequireUser(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const auto digest = DigestOfToken(req.get_header_value("UserToken"));
  std::optional<TokenOwner> user = digest ? accounts.OwnerOfToken(*digest, NowSeconds()) : std::nullopt;
  if (!user) SendMessage(res, 401, kInvalidSession);
  return user;
}

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A qvalue ("0" or "1", then optionally "." and up to three digits, none above 1) above 0.
// A malformed one counts as 0: a plain reply is always safe.
bool AboveZero(std::string_view q) {
  if (q.empty() || (q[0] != '0' && q[0] != '1')) return false;
  if (q.size() == 1) return q[0] == '1';
  // Safe for a two-character value: "1." gives empty digits and counts as 1, while "0." counts as
  // 0.
  const std::string_view digits = q.substr(2);
  // After a 1 only zeros may follow, so "1.000" passes and "1.001" is malformed; "0.001" is well
  // formed and above 0.
  const bool well_formed = q[1] == '.' && digits.size() <= 3 &&
                           digits.find_first_not_of(q[0] == '1' ? "0" : "0123456789") == std::string_view::npos;
  return well_formed && (q[0] == '1' || digits.find_first_not_of('0') != std::string_view::npos);
}

// Whether a coding's parameters (";q=0.5", or none) leave it wanted.
bool Wanted(std::string_view parameters) {
  bool wanted = true;
  while (!parameters.empty()) {
    const auto end = parameters.find(';');
    const std::string_view parameter = Trimmed(parameters.substr(0, end));
    parameters = end == std::string_view::npos ? std::string_view() : parameters.substr(end + 1);
    // Other parameters are ignored, and if q is repeated the last one decides.
    if (parameter.size() >= 2 && SameName(parameter.substr(0, 2), "q=")) wanted = AboveZero(parameter.substr(2));
  }
  return wanted;
}

}  // namespace

bool AcceptsCoding(std::string_view accept_encoding, std::string_view coding) {
  // Kept apart because a coding's own entry beats "*" wherever it stands: "gzip;q=0, *" refuses
  // gzip but takes br.
  std::optional<bool> named;
  std::optional<bool> any;
  while (!accept_encoding.empty()) {
    const auto end = accept_encoding.find(',');
    const std::string_view element = accept_encoding.substr(0, end);
    accept_encoding = end == std::string_view::npos ? std::string_view() : accept_encoding.substr(end + 1);
    const auto semicolon = element.find(';');
    const std::string_view name = Trimmed(element.substr(0, semicolon));
    const bool wanted = Wanted(semicolon == std::string_view::npos ? std::string_view() : element.substr(semicolon + 1));
    if (SameName(name, coding) || (SameName(coding, "gzip") && SameName(name, "x-gzip"))) {
      // One wanted entry is enough when a coding is named twice: "gzip;q=0, x-gzip" takes gzip.
      named = named.value_or(false) || wanted;
    } else if (name == "*") {
      any = wanted;
    }
  }
  return named.value_or(any.value_or(false));
}

bool AcceptsEncoding(const httplib::Request& req, std::string_view coding) {
  std::string lines;
  for (auto [line, end] = req.headers.equal_range("Accept-Encoding"); line != end; ++line) {
    // The comma keeps the last name of one line from joining the first of the next: "br" and
    // "gzip" become "br,gzip,". The trailing comma adds no element.
    lines += line->second + ",";
  }
  return AcceptsCoding(lines, coding);
}

void GzipJsonBody(const httplib::Request& req, httplib::Response& res) {
  if (res.body.size() < kGzipFromBytes || res.has_header("Content-Encoding") || res.has_header("Content-Range") ||
      res.get_header_value("Content-Type") != kJsonType) {
    return;
  }
  // Set before the request is looked at, so the plain variant carries it too and a cache does not
  // hand one client's variant to another.
  if (!res.has_header("Vary")) res.set_header("Vary", "Accept-Encoding");
  if (!AcceptsEncoding(req, "gzip")) return;
  // Fast: a page of 50 games (some 3 KB) is compressed on every request.
  res.body = Gzip(res.body, 1);
  res.set_header("Content-Encoding", "gzip");
  // The library counted the plain body before this step.
  res.headers.erase("Content-Length");
  // set_header() adds a line rather than replacing one, hence the erase before it.
  res.set_header("Content-Length", std::to_string(res.body.size()));
}

}  // namespace tk::service
