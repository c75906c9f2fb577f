/*
 * Answers from a set built once out of the compiled-in text, lower-cased both when filled and when
 * asked.
 */
#include "common_passwords.h"

#include <sstream>
#include <string>
#include <unordered_set>

#include "text_checks.h"

namespace tk::service {

// Made at build time from service/data/common-passwords.txt.
extern const char* const kCommonPasswordsText;

namespace {

std::unordered_set<std::string> ReadList() {
  std::unordered_set<std::string> list;
  std::istringstream lines(kCommonPasswordsText);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.front() != '#') list.insert(AsciiLower(line));
  }
  return list;
}

}  // namespace

bool IsCommonPassword(std::string_view password) {
  // Built on the first call; the language makes other threads that call meanwhile wait until it is
  // filled.
  static const std::unordered_set<std::string> list = ReadList();
  return list.contains(AsciiLower(password));
}

}  // namespace tk::service
