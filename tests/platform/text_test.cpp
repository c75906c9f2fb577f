/*
 * Checks upper-casing of accented text and the filling of a single placeholder.
 */
#include <gtest/gtest.h>

#include "platform/core/text.h"

// "÷" sits among the lowercase Latin-1 letters without being one, and "ÿ" has its capital outside
// that block, so both stay unchanged.
TEST(Text, UpperCasesAsciiAndLatinLettersOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"joão", "JOÃO"}, {"conceição", "CONCEIÇÃO"}, {"ângela e zé", "ÂNGELA E ZÉ"},
               {"÷ ß ÿ", "÷ ß ÿ"}, {"ação 🂡", "AÇÃO 🂡"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(platform::ToUpper(c.in), c.out) << c.in;
}

TEST(Text, FormatOneFillsTheFirstPlaceholder) {
  EXPECT_EQ(platform::FormatOne("Partida {0}", "2"), "Partida 2");
  EXPECT_EQ(platform::FormatOne("PlayG{0}", "N"), "PlayGN");
  EXPECT_EQ(platform::FormatOne("sem marcador", "x"), "sem marcador");
  EXPECT_EQ(platform::FormatOne("{0} e {0}", "a"), "a e {0}");
}
