/*
 * Signs a user in from configured settings, sends Graph requests for that user and opens the share
 * dialog. The optional token_ is the whole login state: LogInWithReadPermissions fills or clears
 * it, and GraphGet refuses to send while it is empty. Replies pass through GraphResultOf, which
 * sorts them into an error or a parsed object. ShareLink needs no login, only the settings and the
 * function that opens addresses.
 */
#include "platform/services/social_client.h"

#include <nlohmann/json.hpp>

#include "platform/net/url_escape.h"
#include "platform/time/clock.h"

namespace platform {
namespace {

constexpr const char* kStamp = "yyyy-MM-dd HH:mm:ss";

std::string JoinedWithCommas(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ",") + text;
  return joined;
}

// Checks go from the outside in: network, then status, then JSON. A filled dictionary therefore
// means that all three passed and error is empty.
SocialGraphResult GraphResultOf(HttpResponse reply) {
  SocialGraphResult result;
  if (reply.networkError) {
    result.error = reply.error;
    return result;
  }
  // Taken before the status check, so a caller can still read the body of a refused request.
  result.rawResult = std::move(reply.body);
  if (reply.status >= 300) {
    result.error = "Graph request failed with status " + std::to_string(reply.status);
    return result;
  }
  auto parsed = JsonValue::Parse(result.rawResult);
  if (parsed && parsed->IsObject()) {
    result.dictionary = std::move(parsed);
  } else {
    result.error = "Graph reply is not a JSON object";
  }
  return result;
}

}  // namespace

std::string SocialAccessToken::Describe() const {
  return "expires " + expirationTime.Format(kStamp) + ", permissions " + JoinedWithCommas(permissions) +
         ", user id " + userId + ", last refresh " + lastRefresh.Format(kStamp);
}

SocialClient::SocialClient(HttpClient& http, SocialClientSettings settings, OpenUrl openUrl)
    : requests_(http), settings_(std::move(settings)), openUrl_(std::move(openUrl)) {}

// The second callback is neither stored nor called.
void SocialClient::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void SocialClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                            const std::function<void(const SocialLoginResult&)>& onResult) {
  SocialLoginResult result;
  if (settings_.accessToken.empty()) {
    // A failed login also ends an earlier one.
    token_.reset();
    result.error = "No social account can sign in here: no access token is configured";
  } else {
    token_ = SocialAccessToken{settings_.accessToken, settings_.accessTokenExpiry, permissions, settings_.userId,
                               Clock::NowUtc()};
    result.rawResult = nlohmann::json{{"user_id", settings_.userId},
                                      {"permissions", JoinedWithCommas(permissions)},
                                      {"expiration_timestamp", settings_.accessTokenExpiry.UnixSeconds()},
                                      {"last_refresh", token_->lastRefresh.UnixSeconds()}}
                           .dump();
  }
  // Called after token_ has changed, so IsLoggedIn and GraphGet already see the new state inside
  // the callback.
  if (onResult) onResult(result);
}

void SocialClient::GraphGet(const std::string& pathAndQuery, std::function<void(const SocialGraphResult&)> onResult) {
  if (!token_) {
    SocialGraphResult failure;
    failure.error = "Graph request needs a logged-in user";
    if (onResult) onResult(failure);
    return;
  }
  HttpRequest request;
  request.url = settings_.graphBaseUrl + pathAndQuery;
  request.headers = {{"Authorization", "Bearer " + token_->tokenString}};
  // The lambda owns the callback and captures nothing of the client, so a login change while the
  // request is under way does not affect how its reply is read.
  requests_.Send(std::move(request), [onResult = std::move(onResult)](HttpResponse reply) {
    if (onResult) onResult(GraphResultOf(std::move(reply)));
  });
}

bool IsRealAppId(const std::string& id) {
  // Refuses "", "12a" and "000" but accepts "0123": one digit other than zero is enough.
  return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos &&
         id.find_first_not_of('0') != std::string::npos;
}

bool SocialClient::ShareLink(const std::string& link, const std::string& title, const std::string& description,
                             const std::string& picture) {
  std::string url = settings_.shareDialogUrl + "?" +
                    FormEncode({{"app_id", settings_.appId},
                                {"link", link},
                                {"title", title},
                                {"description", description},
                                {"picture", picture}});
  // An empty openUrl_ counts as a failure to open.
  return openUrl_ && openUrl_(url);
}

}  // namespace platform
