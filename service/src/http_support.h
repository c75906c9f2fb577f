// Reply helpers and the user-token check shared by the route handlers.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "account_store.h"

namespace tk::service {

inline constexpr const char* kInvalidSession = "Sessão inválida. Entre na sua conta novamente.";

// Writes `body` as UTF-8 JSON with its content type.
void SendJson(httplib::Response& res, int status, const nlohmann::json& body);

// Writes {"message": text}.
void SendMessage(httplib::Response& res, int status, std::string_view text);

// Writes {"message": text} with a Retry-After of `seconds` (429 for limits, 503 when busy).
void SendRetryLater(httplib::Response& res, int status, std::int64_t seconds, std::string_view text);

// The client's address: the connection's peer, or, for requests that come through the trusted
// front proxy, the address that proxy puts in X-Real-IP.
std::string ClientAddress(const httplib::Request& req, const std::string& trusted_proxy);

// True when the request's Accept-Encoding names `coding` ("gzip", "br").
bool AcceptsEncoding(const httplib::Request& req, std::string_view coding);

// The owner of the token the "UserToken" header carries; otherwise replies 401 and gives none.
std::optional<TokenOwner> RequireUser(const httplib::Request& req, httplib::Response& res, AccountStore& accounts);

}  // namespace tk::service
