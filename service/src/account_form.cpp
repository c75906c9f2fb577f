/*
 * Tidies an account form and checks it for a new account or an update, collecting Portuguese
 * messages per field instead of stopping at the first bad one. Both checks take the form as it is,
 * so NormalizeAccountForm has to run first: it trims, lowercases the e-mail and fills in an absent
 * birthday. They share the rules for name, gender and birthday, then add their own for e-mail and
 * password. An empty result means the form passed.
 */
#include "account_form.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common_passwords.h"
#include "text_checks.h"

namespace tk::service {
namespace {

constexpr std::size_t kMaxNameCharacters = 100;
constexpr std::size_t kMaxEmailBytes = 254;
constexpr std::size_t kMinPasswordCharacters = 8;
constexpr std::size_t kMaxPasswordCharacters = 128;
constexpr std::size_t kMaxGenderCharacters = 40;
// Stands for a birthday not given. IsCalendarDate would refuse it for its year 0, so
// CheckCommonFields lets it through by comparison.
constexpr std::string_view kUnknownBirthday = "0000-00-00";

bool IsDomainLabel(std::string_view label) {
  return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
         std::all_of(label.begin(), label.end(), [](char c) {
           const auto u = static_cast<unsigned char>(c);
           // Bytes from 0x80 up pass, which admits non-ASCII domains; the cast keeps isalnum from
           // getting a negative value, which is undefined.
           return std::isalnum(u) || c == '-' || u >= 0x80;
         });
}

// A pragmatic test: something@domain.tld with no blanks or control characters.
bool LooksLikeEmail(std::string_view email) {
  const auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || at > 64 || email.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const auto local = email.substr(0, at);
  if (std::any_of(local.begin(), local.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F || c == '"' || c == '(' || c == ')' || c == ',' || c == ':' || c == ';' ||
               c == '<' || c == '>' || c == '[' || c == ']' || c == '\\';
      })) {
    return false;
  }
  auto domain = email.substr(at + 1);
  if (domain.find('.') == std::string_view::npos) return false;
  // Takes one label per turn: "example.com" gives "example", then "com", where no dot is left and
  // the answer is true. A leading, trailing or double dot yields an empty label and is refused.
  while (true) {
    const auto dot = domain.find('.');
    if (!IsDomainLabel(domain.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    domain.remove_prefix(dot + 1);
  }
}

bool ParseNumber(std::string_view digits, int& value) {
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed, so "1x" fails although from_chars reads the 1.
  return error == std::errc() && end == digits.data() + digits.size();
}

bool IsCalendarDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int year = 0, month = 0, day = 0;
  // from_chars accepts a minus sign, so the lower bounds also turn away text such as "-1" for a
  // month.
  if (!ParseNumber(text.substr(0, 4), year) || !ParseNumber(text.substr(5, 2), month) ||
      !ParseNumber(text.substr(8, 2), day) || year < 1 || month < 1 || month > 12 || day < 1) {
    return false;
  }
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February has 29 in the table, and the last condition takes it back outside leap years:
  // 2024-02-29 passes, 2100-02-29 does not.
  return day <= kDays[month - 1] && !(month == 2 && day == 29 && !leap);
}

void CheckText(FieldErrors& errors, const char* field, std::string_view text) {
  if (!IsValidUtf8(text)) errors[field].push_back("Texto com caracteres inválidos.");
}

void CheckName(FieldErrors& errors, std::string_view name) {
  if (name.empty()) {
    errors["name"].push_back("Informe seu nome.");
  } else if (CountCodePoints(name) > kMaxNameCharacters) {
    errors["name"].push_back("O nome pode ter no máximo 100 caracteres.");
  }
}

void CheckPassword(FieldErrors& errors, std::string_view password) {
  if (password.empty()) {
    errors["password"].push_back("Informe uma senha.");
  } else if (CountCodePoints(password) < kMinPasswordCharacters) {
    errors["password"].push_back("A senha deve ter pelo menos 8 caracteres.");
  } else if (CountCodePoints(password) > kMaxPasswordCharacters) {
    errors["password"].push_back("A senha pode ter no máximo 128 caracteres.");
  } else if (IsCommonPassword(password)) {
    errors["password"].push_back("Essa senha é comum demais. Escolha uma mais difícil de adivinhar.");
  }
}

// Encoding comes first, and a field that fails it skips its length check, so characters are
// counted only in valid UTF-8. The password gets just the encoding check here; each caller decides
// whether the rest applies.
void CheckCommonFields(FieldErrors& errors, const AccountForm& form) {
  CheckText(errors, "name", form.name);
  CheckText(errors, "password", form.password);
  CheckText(errors, "gender", form.gender);
  if (errors.count("name") == 0) CheckName(errors, form.name);
  if (errors.count("gender") == 0 && CountCodePoints(form.gender) > kMaxGenderCharacters) {
    errors["gender"].push_back("O gênero pode ter no máximo 40 caracteres.");
  }
  if (form.birthday != kUnknownBirthday && !IsCalendarDate(form.birthday)) {
    errors["birthday"].push_back("Data de nascimento inválida.");
  }
}

}  // namespace

AccountForm NormalizeAccountForm(AccountForm form) {
  // The password is left untouched, so blanks around it count as part of it.
  form.name = std::string(TrimBlanks(form.name));
  form.email = AsciiLower(TrimBlanks(form.email));
  form.gender = std::string(TrimBlanks(form.gender));
  form.birthday = std::string(TrimBlanks(form.birthday));
  if (form.birthday.empty()) form.birthday = kUnknownBirthday;
  return form;
}

FieldErrors CheckNewAccount(const AccountForm& form) {
  FieldErrors errors;
  CheckCommonFields(errors, form);
  if (form.email.empty()) {
    errors["email"].push_back("Informe seu e-mail.");
  } else if (form.email.size() > kMaxEmailBytes || !IsValidUtf8(form.email) || !LooksLikeEmail(form.email)) {
    errors["email"].push_back("E-mail inválido.");
  }
  if (errors.count("password") == 0) CheckPassword(errors, form.password);
  return errors;
}

FieldErrors CheckAccountUpdate(const AccountForm& form, std::string_view account_email) {
  FieldErrors errors;
  CheckCommonFields(errors, form);
  // An empty e-mail or password is accepted in an update. The e-mail comparison is exact, so
  // account_email must be in the same lowercase form.
  if (!form.email.empty() && form.email != account_email) {
    errors["email"].push_back("O e-mail não pode ser alterado.");
  }
  if (errors.count("password") == 0 && !form.password.empty()) CheckPassword(errors, form.password);
  return errors;
}

}  // namespace tk::service
