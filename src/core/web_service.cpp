/*
 * Turns a ServiceRequest into an HTTP call and routes the reply to the caller's handlers.
 * RunServiceRequest builds the call with MakeHttpRequest, waits for the reply and gives it to
 * HandleServiceReply, which picks the handlers by network error and status. Reply bodies are
 * logged through WithoutUserToken, which masks the user token in parsed JSON or, when the body
 * does not parse, in plain text.
 */
#include "core/web_service.h"
#include "platform/core/text.h"

#include <cctype>

#include "core/account_session.h"
#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/net/url_escape.h"
#include "platform/routine/http_await.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr std::string_view kTokenMember = "user_token";
constexpr std::string_view kMask = "***";
constexpr long kFirstServerError = 500;
constexpr long kTooManyRequests = 429;

// True when it masked anything.
bool MaskTokenMembers(nlohmann::ordered_json& node) {
  bool masked = false;
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      if (key == kTokenMember) {
        value = kMask;
        masked = true;
      } else {
        // The call stands on the right of |=, so it runs even after an earlier hit and further
        // tokens in nested values are masked too.
        masked |= MaskTokenMembers(value);
      }
    }
  } else if (node.is_array()) {
    for (auto& item : node) masked |= MaskTokenMembers(item);
  }
  return masked;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Only the text is folded to lower case, so the word has to be given in lower case.
size_t FindIgnoringCase(std::string_view text, std::string_view word, size_t from) {
  for (size_t i = from; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k]) ++k;
    if (k == word.size()) return i;
  }
  return std::string_view::npos;
}

// Text that is not JSON (a cut-off reply, a form, an error page): after each mention of the
// token's name, the quoted or bare value that follows is masked.
std::string MaskTokenValuesInText(std::string_view text) {
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = FindIgnoringCase(text, kTokenMember, pos)) != std::string_view::npos;) {
    // Steps over a closing quote, blanks and one colon or equals sign to reach the value. In
    // user_token=abc&x=1 the name ends at 10, the value spans 11 up to 14, and the result is
    // user_token=***&x=1.
    size_t i = hit + kTokenMember.size();
    while (i < text.size() && (text[i] == '"' || text[i] == '\'' || IsBlank(text[i]))) ++i;
    if (i < text.size() && (text[i] == ':' || text[i] == '=')) ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    out.append(text.substr(pos, i - pos));
    size_t end = i;
    if (end < text.size() && (text[end] == '"' || text[end] == '\'')) {
      // A backslash skips the character after it, so an escaped quote does not end the value.
      char quote = text[end++];
      while (end < text.size() && text[end] != quote) end += text[end] == '\\' ? 2 : 1;
      // In a cut-off text that skip can pass the end, so the position is clamped; an unclosed
      // value is masked to the end.
      end = std::min(end + 1, text.size());
      out += quote;
      out += kMask;
      out += quote;
    } else {
      while (end < text.size() && !IsBlank(text[end]) && std::string_view(",;&}]").find(text[end]) == std::string_view::npos)
        ++end;
      if (end > i) out += kMask;
    }
    pos = end;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

HttpRequest MakeHttpRequest(const ServiceRequest& request) {
  HttpRequest http;
  http.method = request.method;
  // Throws when the app core has not been made, since the base address comes from it.
  http.url = GameManager::Instance().VessoraRequestUrl() + request.resource;
  http.headers = {{"Content-Type", kFormContentType}};
  if (request.withUserToken) http.headers.push_back({kUserTokenKey, AccountSession::Token()});
  http.body = request.body;
  http.withDeadline = true;
  return http;
}

// 200 and 201 pass, 202 does not. HandleServiceReply tests networkError first, because a lower
// number would pass here too.
bool IsSuccessStatus(long status) { return status < 202; }

void HandleServiceReply(const HttpResponse& reply, const ReplyHandlers& handlers) {
  // Runs before the specific handler, whatever the outcome.
  if (handlers.completed) handlers.completed();
  if (reply.networkError) {
    Log::Error(reply.error);
    if (handlers.unreachable) handlers.unreachable();
  } else if (IsSuccessStatus(reply.status)) {
    if (handlers.succeeded) handlers.succeeded(reply.body);
  } else {
    if (handlers.refused) handlers.refused();
    Log::Error(WithoutUserToken(reply.body));
    // A server error reaches two outcome handlers: 503 runs refused and then unreachable, while
    // 404 stops at refused.
    if (reply.status >= kFirstServerError && handlers.unreachable) handlers.unreachable();
    if (reply.status == kTooManyRequests && handlers.throttled) {
      auto object = ParseReplyObject(reply.body);
      // A body that is not an object, or has no message text, gives the handler an empty text.
      handlers.throttled(object ? object->GetString("message").value_or("") : "");
    }
  }
}

// The parameters are taken by value because the coroutine can outlive the caller's statement;
// references could dangle while Fetch is awaited.
Routine RunServiceRequest(ServiceRequest request, ReplyHandlers handlers) {
  HttpResponse reply = co_await Fetch(MakeHttpRequest(request));
  HandleServiceReply(reply, handlers);
}

std::string ResourceWithId(std::string_view pattern, std::string_view id) {
  // Escaping keeps a slash or question mark in the id from changing the path.
  return FormatOne(pattern, EscapeDataString(id));
}

std::string WithoutUserToken(std::string_view body) {
  // A body that names no token, not even behind an escape, is logged as it came: a long
  // history is not parsed twice more only to be logged.
  if (body.find("user_token") == std::string_view::npos && body.find("\\u") == std::string_view::npos)
    return std::string(body);
  // The platform's reader bounds size and depth before the document is walked.
  if (!JsonValue::Parse(body)) return MaskTokenValuesInText(body);
  // The ordered type keeps the members in the order they came, so the logged reply stays
  // comparable with the received one.
  auto document = nlohmann::ordered_json::parse(body, nullptr, false);
  // A reply without a token is logged exactly as it came.
  if (!MaskTokenMembers(document)) return std::string(body);
  return DumpCompact(document);
}

void LogReply(std::string_view prefix, std::string_view body) { Log::Debug(std::string(prefix) + WithoutUserToken(body)); }

std::optional<JsonValue> ParseReplyObject(std::string_view body) {
  auto reply = JsonValue::Parse(body);
  // Valid JSON that is an array or a bare value is turned away too.
  if (!reply || !reply->IsObject()) return std::nullopt;
  return reply;
}

}  // namespace Vessora::Tallykeep::V2
