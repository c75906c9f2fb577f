#include "http_support.h"

#include "clock.h"
#include "credentials.h"

namespace tk::service {

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  // Stored texts are checked UTF-8; replacing stays a guard so that a reply is always sent.
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

void SendMessage(httplib::Response& res, int status, std::string_view text) {
  SendJson(res, status, {{"message", text}});
}

void SendRetryLater(httplib::Response& res, int status, std::int64_t seconds, std::string_view text) {
  SendMessage(res, status, text);
  res.set_header("Retry-After", std::to_string(seconds));
}

std::string ClientAddress(const httplib::Request& req, const std::string& trusted_proxy) {
  if (!trusted_proxy.empty() && req.remote_addr == trusted_proxy && req.has_header("X-Real-IP")) {
    return req.get_header_value("X-Real-IP");
  }
  return req.remote_addr;
}

std::optional<TokenOwner> RequireUser(const httplib::Request& req, httplib::Response& res, AccountStore& accounts) {
  const auto digest = DigestOfToken(req.get_header_value("UserToken"));
  std::optional<TokenOwner> user = digest ? accounts.OwnerOfToken(*digest, NowSeconds()) : std::nullopt;
  if (!user) SendMessage(res, 401, kInvalidSession);
  return user;
}

bool AcceptsEncoding(const httplib::Request& req, std::string_view coding) {
  return req.get_header_value("Accept-Encoding").find(coding) != std::string::npos;
}

}  // namespace tk::service
