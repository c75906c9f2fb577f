/*
 * Keeps the signed-in account in the stored settings, where the presence of the token key is what
 * counts as signed in. Nothing is cached here, so each query reads the settings afresh. Signing in
 * writes the token, then the account key, then the profile; signing out wipes the settings first
 * and then tells the service, whose answer is only logged.
 */
#include "core/account_session.h"

#include "core/game_manager.h"
#include "core/web_service.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/net/request_group.h"

namespace Vessora::Tallykeep::V2 {

using platform::Settings;

namespace {

constexpr const char* kNameKey = "Name";
constexpr const char* kEmailKey = "Email";
constexpr const char* kGenderKey = "Gender";
constexpr const char* kPictureKey = "Picture";
constexpr const char* kAccountKey = "Account";

struct ProfileField {
  const char* key;
  std::optional<std::string> AccountProfile::*field;
};
// StoreProfile and Profile both walk this table, so a new field needs one row here; ClearProfile
// has its own list.
constexpr ProfileField kProfileFields[] = {{kNameKey, &AccountProfile::name},
                                           {kEmailKey, &AccountProfile::email},
                                           {kGenderKey, &AccountProfile::gender},
                                           {kPictureKey, &AccountProfile::picture}};

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and count as
// control characters.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string AccountKeyOf(std::string_view email) {
  while (!email.empty() && IsBlank(email.front())) email.remove_prefix(1);
  while (!email.empty() && IsBlank(email.back())) email.remove_suffix(1);
  std::string key(email);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Sign-out calls outlive the screen that asked for them; made after the shared client, so
// they end before it.
platform::RequestGroup& SignOutRequests() {
  static platform::RequestGroup requests(platform::HttpClient::Shared());
  return requests;
}

void EndTokenAtService(std::string token) {
  // Without a GameManager no request is sent; the local sign-out has already happened.
  if (!GameManager::HasInstance()) return;
  platform::HttpRequest request = MakeHttpRequest({"POST", AccountSession::SignOutResource, "", false});
  request.headers.push_back({kUserTokenKey, std::move(token)});
  SignOutRequests().Send(std::move(request), [](const platform::HttpResponse& reply) {
    if (reply.networkError)
      platform::Log::Error("Sign-out not confirmed by the service: " + reply.error);
    else if (!IsSuccessStatus(reply.status))
      platform::Log::Error("Sign-out not confirmed by the service: " + WithoutUserToken(reply.body));
  });
}

}  // namespace

// A space inside the token passes, but a tab there fails as a control character.
bool AccountSession::IsValidToken(std::string_view token) {
  if (token.empty() || IsBlank(token.front()) || IsBlank(token.back())) return false;
  for (char c : token)
    if (IsControl(static_cast<unsigned char>(c))) return false;
  return true;
}

bool AccountSession::SignIn(std::string_view token, const AccountProfile& profile) {
  if (!IsValidToken(token)) {
    platform::Log::Error("Sign-in refused: the service's token cannot be sent as a header value");
    return false;
  }
  // Stored first: if this fails, neither account nor profile is written.
  if (!Settings::SetString(kUserTokenKey, token)) return false;
  // Without an e-mail this is a new token of the account already named.
  if (profile.email) Settings::SetString(kAccountKey, AccountKeyOf(*profile.email));
  StoreProfile(profile);
  return true;
}

// A field without a value keeps what is stored, while an empty string overwrites it.
void AccountSession::StoreProfile(const AccountProfile& profile) {
  for (const ProfileField& f : kProfileFields)
    if (const auto& value = profile.*f.field) Settings::SetString(f.key, *value);
}

// Leaves the picture, the token and the account key, so the user stays signed in.
void AccountSession::ClearProfile() {
  for (const char* key : {kNameKey, kEmailKey, kGenderKey}) Settings::DeleteKey(key);
}

void AccountSession::SignOut() {
  // Both are read before DeleteAll, which removes the token along with every other setting.
  std::string token = Token();
  bool wasSignedIn = IsSignedIn();
  Settings::DeleteAll();
  if (wasSignedIn) EndTokenAtService(std::move(token));
}

bool AccountSession::IsSignedIn() { return Settings::HasKey(kUserTokenKey); }

std::string AccountSession::Token() { return Settings::GetString(kUserTokenKey); }

std::string AccountSession::Account() {
  if (!IsSignedIn()) return "";
  // When no account key is stored, the e-mail is normalised the same way, so both sources give the
  // same form.
  return Settings::HasKey(kAccountKey) ? Settings::GetString(kAccountKey) : AccountKeyOf(Settings::GetString(kEmailKey));
}

// A key that is not stored leaves its field unset, which differs from a stored empty string.
AccountProfile AccountSession::Profile() {
  AccountProfile profile;
  for (const ProfileField& f : kProfileFields)
    if (Settings::HasKey(f.key)) profile.*f.field = Settings::GetString(f.key);
  return profile;
}

}  // namespace Vessora::Tallykeep::V2
