#pragma once
// The social network client (Facebook) as far as the app uses it: start-up, sign-in with read
// permissions, the Graph API over HTTP and the web share dialog.
//
//   SocialClient social(HttpClient::Shared(), settings, [&](std::string url) { device.OpenUrl(url); });
//   social.Init([] { /* IsInitialized() is true */ }, [](bool shown) {});
//   social.LogInWithReadPermissions({"public_profile", "email"}, [&](const SocialLoginResult& r) {
//     if (social.IsLoggedIn()) social.GraphGet("/me?fields=id,name", onProfile);
//   });
//
// Contract:
// - Init calls onInitComplete at once, before it returns. A desktop has no social app whose
//   interface could cover this one, so onHideUnity is never called.
// - There is no social app to sign in through either: LogInWithReadPermissions succeeds only
//   when the settings carry an access token, and then the user counts as logged in with the
//   requested permissions. Without one it reports an error text and nobody is logged in.
//   The login callback runs at once, before the call returns.
// - GraphGet sends GET graphBaseUrl + path with the token in an "Authorization: Bearer" header
//   and calls back from a later HttpClient::Poll with the reply read as a JSON object (a
//   reply of another kind, or a status of 300 or above, is an error). Without
//   a logged-in user it calls back at once with an error. Callbacks of requests still in
//   flight never run once the client is destroyed.
// - The token text never reaches the log, a raw result or Describe().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/json_value.h"
#include "platform/net/http_client.h"
#include "platform/net/request_group.h"
#include "platform/time/date_time.h"

namespace platform {

struct SocialClientSettings {
  std::string appId;
  // Empty: nobody can log in.
  std::string accessToken;
  std::string userId;
  DateTime accessTokenExpiry;
  std::string graphBaseUrl = "https://graph.facebook.com";
  std::string shareDialogUrl = "https://www.facebook.com/dialog/feed";
};

struct SocialAccessToken {
  std::string tokenString;
  DateTime expirationTime;
  std::vector<std::string> permissions;
  std::string userId;
  DateTime lastRefresh;

  // Expiry, permissions, user id and last refresh; never the token text.
  std::string Describe() const;
};

struct SocialLoginResult {
  // Empty on success.
  std::string error;
  bool cancelled = false;
  // A JSON description of the outcome, without the token text.
  std::string rawResult;
};

struct SocialGraphResult {
  // Empty on success.
  std::string error;
  // The reply body as received.
  std::string rawResult;
  // The reply when it is a JSON object.
  std::optional<JsonValue> dictionary;
};

// An app id the social network could know: digits, not all zeros. An empty or placeholder id
// leads nowhere, so nothing of the social network should be offered with it.
bool IsRealAppId(const std::string& appId);

class SocialClient {
 public:
  // False when the system could not open the address.
  using OpenUrl = std::function<bool(std::string)>;

  SocialClient(HttpClient& http, SocialClientSettings settings, OpenUrl openUrl);

  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
  bool IsInitialized() const { return initialized_; }
  bool IsLoggedIn() const { return token_.has_value(); }
  const std::optional<SocialAccessToken>& AccessToken() const { return token_; }
  const std::string& AppId() const { return settings_.appId; }
  bool HasRealAppId() const { return IsRealAppId(settings_.appId); }

  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                const std::function<void(const SocialLoginResult&)>& onResult);
  void GraphGet(const std::string& pathAndQuery, std::function<void(const SocialGraphResult&)> onResult);

  // Opens the share dialog for the link with the system; false when it could not.
  bool ShareLink(const std::string& link, const std::string& title, const std::string& description,
                 const std::string& picture);

 private:
  RequestGroup requests_;
  SocialClientSettings settings_;
  OpenUrl openUrl_;
  bool initialized_ = false;
  std::optional<SocialAccessToken> token_;
};

}  // namespace platform
