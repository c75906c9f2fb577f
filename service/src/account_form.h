// The checks on the account form (create and update). Field errors are Portuguese texts keyed
// by the form field they belong to, which is the shape the app lists one per line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tk::service {

struct AccountForm {
  std::string name;
  std::string email;
  std::string password;
  std::string gender;
  std::string birthday;
};

using FieldErrors = std::map<std::string, std::vector<std::string>>;

// The form as the account is stored: name and gender without surrounding blanks, the e-mail
// also in lower case, an empty birthday as the app's "unknown" value "0000-00-00". The password
// is kept exactly as typed.
AccountForm NormalizeAccountForm(AccountForm form);

// Checks a normalized form for a new account. The e-mail's being free is the store's to say.
FieldErrors CheckNewAccount(const AccountForm& form);

// Checks a normalized form that updates the account registered under `account_email`: the
// password may be left empty to keep it, and the e-mail, when given, must stay the same.
FieldErrors CheckAccountUpdate(const AccountForm& form, std::string_view account_email);

namespace account_texts {
inline constexpr std::string_view kEmailInUse = "Este e-mail já está cadastrado.";
}

}  // namespace tk::service
