#pragma once
// Requests to the maker's web service and the reading of their replies.
//
//   StartRoutine(RunServiceRequest({"POST", AuthenticateResource, FormEncode(fields), false},
//                                  {.completed = [this] { _canvasGroup->SetAcceptsInput(true); },
//                                   .succeeded = [this](const std::string& body) { AuthenticateResponse(body); }}));
//
// Contract:
// - The address is GameManager's VessoraRequestUrl followed directly by the resource path.
// - Every request carries "Content-Type: application/x-www-form-urlencoded" (also GETs and the
//   JSON upload); with withUserToken it also carries "UserToken" with the session's token
//   (core/account_session.h), empty text when signed out. The token is read when the routine
//   starts.
// - After the request completes: `completed` runs first, whatever the outcome; then a
//   transport failure is an error line with the transport's text; a status below 202 hands
//   the body to `succeeded`; any other status runs `refused` and then logs the body as an
//   error line. After the error line, a transport failure or a server error (500 and above)
//   runs `unreachable`, and a 429 (too many attempts) hands the reply's "message" text (empty
//   when absent) to `throttled`. Each request ends within the HTTP client's overall deadline
//   (30 s), so a trickling server cannot keep a form waiting; there is no retry.
// - Every logged body goes through WithoutUserToken: the token never reaches the log.
// - The routine lives in the component that started it; a reply arriving after it is gone is
//   never read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json_value.h"
#include "platform/net/http_client.h"
#include "platform/routine/routine.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr const char* kUserTokenKey = "UserToken";
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
// What the user is told when the service could not be reached or answered.
inline constexpr const char* kServiceUnreachableTitle = "Atenção";
inline constexpr const char* kServiceUnreachableText =
    "Não foi possível falar com o serviço. Verifique a conexão e tente de novo.";

struct ServiceRequest {
  std::string method = "GET";
  // Begins with "/".
  std::string resource;
  // A form body (FormEncode) or raw bytes, sent as they are.
  std::string body;
  bool withUserToken = false;
};

struct ReplyHandlers {
  std::function<void()> completed = nullptr;
  std::function<void(const std::string& body)> succeeded = nullptr;
  std::function<void()> refused = nullptr;
  std::function<void()> unreachable = nullptr;
  std::function<void(const std::string& message)> throttled = nullptr;
};

platform::HttpRequest MakeHttpRequest(const ServiceRequest& request);
// 200 and 201 are success; 202 and everything above, the rest of 2xx included, are not.
bool IsSuccessStatus(long status);
void HandleServiceReply(const platform::HttpResponse& reply, const ReplyHandlers& handlers);
platform::Routine RunServiceRequest(ServiceRequest request, ReplyHandlers handlers);

// `pattern` with "{0}" replaced by `id` escaped as one path segment: an identifier from the
// network cannot add path segments, a query or a fragment, and a plain one is unchanged.
std::string ResourceWithId(std::string_view pattern, std::string_view id);

// The body with the value of every "user_token" member masked, at any depth of a JSON reply;
// text that is not JSON has the value after each "user_token" masked instead.
std::string WithoutUserToken(std::string_view body);
// The reply handlers' first line: prefix and the body, token masked.
void LogReply(std::string_view prefix, std::string_view body);

// A reply's top-level object, or nullopt when the body is not a JSON object.
std::optional<platform::JsonValue> ParseReplyObject(std::string_view body);

}  // namespace Vessora::Tallykeep::V2
