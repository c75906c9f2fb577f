/*
 * Pins the exact output of three escaping functions, which differ in how they write spaces and hex
 * digits and in which characters they leave alone.
 */
#include "platform/net/url_escape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlEscape, EscapeDataStringKeepsOnlyUnreserved) {
  EXPECT_EQ(EscapeDataString("42"), "42");
  EXPECT_EQ(EscapeDataString("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(EscapeDataString("a b/c?d#e%f+g&h"), "a%20b%2Fc%3Fd%23e%25f%2Bg%26h");
  EXPECT_EQ(EscapeDataString("Sugestão"), "Sugest%C3%A3o");
  EXPECT_EQ(EscapeDataString(""), "");
}

TEST(UrlEscape, FormEncodeKeepsFieldOrderAndEscapesNamesAndValues) {
  EXPECT_EQ(FormEncode({}), "");
  EXPECT_EQ(FormEncode({{"name", ""}, {"birthday", "0000-00-00"}}), "name=&birthday=0000-00-00");
  // Names are escaped like values, so "a&=" cannot be read as a separator, and the fields keep
  // their given order instead of being sorted.
  EXPECT_EQ(FormEncode({{"b", "1 2"}, {"a&=", "x+y%"}}), "b=1+2&a%26%3D=x%2By%25");
}

TEST(UrlEscape, EscapeUrlLegacyUsesPlusAndLowerCaseHex) {
  EXPECT_EQ(EscapeUrlLegacy("Sugestão de jogo"), "Sugest%c3%a3o+de+jogo");
  EXPECT_EQ(EscapeUrlLegacy("é: a+b"), "%c3%a9%3a+a%2bb");
  EXPECT_EQ(EscapeUrlLegacy("&;:<>=?'/\\!#%+$,{}|^[]@\"`"),
            "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%40%22%60");
  // Parentheses and the asterisk stay as they are here.
  EXPECT_EQ(EscapeUrlLegacy("keep-these_.~*()"), "keep-these_.~*()");
  EXPECT_EQ(EscapeUrlLegacy("\t\x7F"), "%09%7f");
}

}  // namespace
}  // namespace platform
