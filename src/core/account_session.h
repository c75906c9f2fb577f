#pragma once
// The signed-in session, its one owner: the user token and the profile in the stored settings.
//
//   if (!AccountSession::SignIn(token)) ShowSignInFailed();   // never greet on false
//   AccountSession::StoreProfile({.name = "Ana", .email = "ana@exemplo.com.br"});
//   if (AccountSession::IsSignedIn()) headers.push_back({"UserToken", AccountSession::Token()});
//   AccountSession::SignOut();
//
// Contract:
// - Signed in means the key "UserToken" is stored. The token is opaque text; it is sent as the
//   "UserToken" header exactly as stored and never logged.
// - SignIn stores the token (replacing any) and then the profile's given fields; a given e-mail
//   also names the account (Account). It returns false,
//   storing nothing, when the token cannot travel as a header value (empty, a control
//   character such as a line break, or blanks at either end), and false when the token could
//   not be written.
// - StoreProfile writes the fields that are given and leaves the others as stored; ClearProfile
//   removes the name, e-mail and gender (the account form then opens empty).
// - SignOut forgets every stored setting, the account's keys among them, at once, then asks the
//   service to end the token (POST /sign-out.json with its "UserToken"); the reply is only
//   logged, so a failed call still leaves the app signed out.
#include <optional>
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

struct AccountProfile {
  std::optional<std::string> name = std::nullopt;
  std::optional<std::string> email = std::nullopt;
  std::optional<std::string> gender = std::nullopt;
  std::optional<std::string> picture = std::nullopt;
};

class AccountSession {
 public:
  static constexpr const char* SignOutResource = "/sign-out.json";

  static bool SignIn(std::string_view token, const AccountProfile& profile = {});
  static void StoreProfile(const AccountProfile& profile);
  static void ClearProfile();
  static void SignOut();
  static bool IsSignedIn();
  // Empty text when signed out.
  static std::string Token();
  // The signed-in account's key: its e-mail as the service keeps it (blanks trimmed, ASCII
  // lower case), named at sign-in, or for a sign-in from before accounts were named, the
  // profile's e-mail. Empty when signed out or unknown.
  static std::string Account();
  // The stored fields; a field never stored is absent.
  static AccountProfile Profile();
  static bool IsValidToken(std::string_view token);
};

}  // namespace Vessora::Tallykeep::V2
