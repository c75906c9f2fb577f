// Reply helpers and the user-token check shared by the route handlers.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "account_store.h"

namespace tk::service {

// The content type of every JSON reply the service makes itself.
inline constexpr const char* kJsonType = "application/json; charset=utf-8";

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

// True when an Accept-Encoding value takes `coding` ("gzip", "br"): listed, or covered by "*",
// with a q above 0; names are case-insensitive and "x-gzip" is gzip.
bool AcceptsCoding(std::string_view accept_encoding, std::string_view coding);

// The same for a request, all its Accept-Encoding lines together.
bool AcceptsEncoding(const httplib::Request& req, std::string_view coding);

// JSON bodies from this size go gzip-compressed to clients that take it; below, the saving is
// a few hundred bytes at most, less than the reply's headers.
inline constexpr std::size_t kGzipFromBytes = 1024;

// After routing: a JSON body of at least kGzipFromBytes, not already coded nor a range, is
// marked `Vary: Accept-Encoding` and sent gzip-compressed when the request takes gzip. Streamed
// replies (live tables, the kept history list) have no body here and are left as they are.
void GzipJsonBody(const httplib::Request& req, httplib::Response& res);

// The owner of the token the "UserToken" header carries; otherwise replies 401 and gives none.
std::optional<TokenOwner> RequireUser(const httplib::Request& req, httplib::Response& res, AccountStore& accounts);

}  // namespace tk::service
