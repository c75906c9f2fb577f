// The guided tour with the layout check on every screen it shows, in every theme and text size:
// as shipped, and with every typed name made as long as the players screen takes (80 characters).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "service_process.h"
#include "support/app_process.h"

namespace {

using tk::service::testing::ServiceProcess;
using tk::service::testing::TempDir;

// Counted in characters, not bytes, so an accented letter counts once.
constexpr size_t kLongestName = 80;

// Turns the tour shipped with the assets into a script for the test: the $TOUR placeholder becomes
// the picture folder, and a layout check follows each screenshot, while that screen is still open.
std::string TourScript(const std::string& folder) {
  std::ifstream file(std::string(TK_ASSETS_DIR) + "/tour.txt");
  std::stringstream text;
  text << file.rdbuf();
  std::string script;
  for (std::string line; std::getline(text, line);) {
    // The search starts from the beginning of the line after each replacement, so the folder
    // itself must not contain $TOUR or the loop would not end.
    for (size_t at; (at = line.find("$TOUR")) != std::string::npos;) line.replace(at, 5, folder);
    script += line + "\n";
    if (line.starts_with("screenshot ")) script += "checklayout\n";
  }
  return script;
}

// `name` followed by more names up to 80 characters (not bytes), never ending in a blank.
std::string Lengthened(const std::string& name) {
  // The added text is 81 characters long, so even an empty name reaches the limit and the cut
  // below always applies.
  std::string longer = name + " de Albuquerque Cavalcanti Wanderley Bittencourt Vasconcelos Magalhães Figueiredo";
  size_t characters = 0, at = 0;
  // Each round takes one character: its first byte, then the UTF-8 continuation bytes, which have
  // the form 10xxxxxx. The two bytes of ã thus count as one, and the cut never splits a letter.
  for (; at < longer.size() && characters < kLongestName; ++characters)
    do ++at;
    while (at < longer.size() && (static_cast<unsigned char>(longer[at]) & 0xC0) == 0x80);
  longer.resize(at);
  // The blank is replaced rather than removed to keep the full 80 characters. With a name of nine
  // characters, for instance, the cut falls right after the blank before Figueiredo.
  if (longer.back() == ' ') longer.back() = 'a';
  return longer;
}

// Every name typed into a name field made long; the waits for those names follow.
std::string WithLongNames(const std::string& script) {
  // Matches only the players' name fields and the account's Name, so e-mails and passwords stay as
  // they are. The first group keeps the quotes around the field name.
  static const std::regex typedName(R"(^type ("Nome [0-9.]+"|Name) (.+)$)");
  std::vector<std::string> names;
  std::string out;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, typedName)) {
      names.push_back(m[2]);
      line = "type " + m[1].str() + " " + Lengthened(m[2]);
    } else if (line.starts_with("waitfor ")) {
      // Only names typed earlier in the script are replaced, and the word boundaries keep Ana from
      // matching inside a longer word. Each name is used as a regular expression, so the names in
      // the tour must be free of its special characters.
      for (const auto& name : names)
        line = std::regex_replace(line, std::regex("\\b" + name + "\\b"), Lengthened(name));
    }
    out += line + "\n";
  }
  return out;
}

struct Look {
  bool longNames;
  const char* theme;  // as preferences.json keeps it
  int textSize;
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << (look.longNames ? "long names, " : "") << look.theme << " " << look.textSize << "%";
}

class TourLayout : public ::testing::TestWithParam<Look> {};

TEST_P(TourLayout, NoTextLeavesItsRectangleOrRunsOverAControl) {
  TempDir serviceData, appData;
  ServiceProcess service{serviceData.Path()};
  std::string script = TourScript((appData.Path() / "tour").string());
  if (GetParam().longNames) script = WithLongNames(script);
  std::filesystem::create_directories(appData.Path() / "tour");
  // The preferences must be in the folder before the app starts; the temporary stream closes the
  // file at the end of this statement.
  std::ofstream(appData.Path() / "preferences.json")
      << "{\"Theme\":\"" << GetParam().theme << "\",\"TextSize\":" << GetParam().textSize << "}";
  auto run = test_support::RunApp({.dataDir = appData.Path(),
                                   .serviceUrl = "http://127.0.0.1:" + std::to_string(service.Port()),
                                   .script = script});
  EXPECT_EQ(run.status, 0) << run.err;
  // A layout finding is looked for in the printed output as well, apart from the exit status.
  EXPECT_EQ(run.err.find("layout check"), std::string::npos) << run.err;
}

// As shipped, all nine pairs of theme and text size are run; long names are tried only with
// standard at 100 and high-contrast at 150.
INSTANTIATE_TEST_SUITE_P(Looks, TourLayout,
                         ::testing::Values(Look{false, "standard", 100}, Look{false, "standard", 125},
                                           Look{false, "standard", 150}, Look{false, "dark", 100},
                                           Look{false, "dark", 125}, Look{false, "dark", 150},
                                           Look{false, "high-contrast", 100}, Look{false, "high-contrast", 125},
                                           Look{false, "high-contrast", 150}, Look{true, "standard", 100},
                                           Look{true, "high-contrast", 150}),
                         [](const auto& info) {
                           std::string name = info.param.longNames ? "EightyCharacters" : "AsShipped";
                           // Test names may not contain a hyphen, so high-contrast at 150 with
                           // long names becomes EightyCharactershighcontrast150.
                           for (const char* c = info.param.theme; *c; ++c)
                             if (*c != '-') name += *c;
                           return name + std::to_string(info.param.textSize);
                         });

}  // namespace
