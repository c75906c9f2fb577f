/*
 * Checks that the players screen remembers who played and offers those names again. The screen
 * tests go through the chooser to the players screen, type names and start a game, then open the
 * screen again in the same app to see what was kept. Starting a game is what stores the table, so
 * the order of start and reopen matters. Other tests write to the store directly, to reach tables
 * and damaged data that the screen would not produce, and the last one walks the form by keyboard
 * alone.
 */
#include <gtest/gtest.h>

#include "history/remembered_players.h"
#include "platform/data/settings.h"
#include "platform/ui/text_field.h"
#include "setup_test_support.h"

using namespace setup_test;

namespace {

struct RememberingScreen {
  // Walks from the chooser to the players screen and can be called again on the same app. The play
  // screens are registered empty so that starting a game has somewhere to go. A failed ASSERT
  // leaves Open only, so the calling test continues.
  void Open(const std::string& game) {
    s.RegisterEmpty({"PlayG1", "PlayG2", "PlayG3", "PlayG4", "PlayGN"});
    s.Choose(game);
    ASSERT_TRUE(s.app.driver.Tap("Próximo").ok);
    s.Settle();
    ASSERT_EQ(s.Screen(), "TypePlayers");
  }
  std::string Field(const std::string& name) {
    return s.app.engine().FindByName(name)->GetComponent<platform::TextField>()->Text();
  }
  bool Shows(const std::string& name) { return s.app.engine().FindByName(name) != nullptr; }
  SetupApp s;
};

TEST(SetupRememberedPlayers, MesmaMesaSeatsTheLastTableAndANameChipFillsTheFirstEmptyField) {
  RememberingScreen r;
  auto& s = r.s;
  r.Open("Buraco");
  EXPECT_FALSE(r.Shows("SameTable"));
  ASSERT_TRUE(s.app.driver.Tap("Duplas").ok);
  s.app.backend.Frame();
  // "Nome 2.1" is left out on purpose for the chip to fill later, and the blanks around "Bia" must
  // be gone when the name comes back.
  for (auto [field, name] : {std::pair{"Nome 1.1", "Ana"}, {"Nome 1.2", " Bia "}, {"Nome 2.2", "Duda"}})
    ASSERT_TRUE(s.app.driver.Type(field, name).ok) << field;
  ASSERT_TRUE(s.app.driver.Tap("Começar").ok);
  s.Settle();

  r.Open("Buraco");
  EXPECT_TRUE(r.Shows("Recent Ana"));
  EXPECT_TRUE(r.Shows("Recent Bia"));
  EXPECT_TRUE(r.Shows("Recent Duda"));
  // The table returns with its gap: the empty seat stays empty and Duda does not move up into it.
  ASSERT_TRUE(s.app.driver.Tap("Mesma mesa").ok);
  s.app.backend.Frame();
  EXPECT_EQ(r.Field("Nome 1.1"), "Ana");
  EXPECT_EQ(r.Field("Nome 1.2"), "Bia");
  EXPECT_EQ(r.Field("Nome 2.1"), "");
  EXPECT_EQ(r.Field("Nome 2.2"), "Duda");
  // "Ana" is already seated at 1.1, yet her chip still fills 2.1, the first empty field.
  ASSERT_TRUE(s.app.driver.Tap("Recent Ana").ok);
  s.app.backend.Frame();
  EXPECT_EQ(r.Field("Nome 2.1"), "Ana");
  ASSERT_TRUE(s.app.driver.Tap("Começar").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "PlayG2");
  EXPECT_EQ(s.Current()->TypePlayers(), TypePlayers::Doubles);
  EXPECT_EQ(s.Current()->players, (std::vector<std::string>{"Ana e Bia", "Ana e Duda"}));
}

TEST(SetupRememberedPlayers, ATableTheGameCannotSeatOffersNoMesmaMesa) {
  RememberingScreen r;
  // Seven players do not divide into trios (7 = 2 x 3 + 1), so the table cannot be offered. The
  // name is still suggested, as names do not depend on the table.
  ASSERT_TRUE(RememberedPlayers::Remember({.numberOfPlayers = 7, .grouping = TypePlayers::Trios, .names = {"Ana"}}));
  r.Open("Truco");
  EXPECT_FALSE(r.Shows("SameTable"));
  EXPECT_TRUE(r.Shows("Recent Ana"));
}

TEST(RememberedPlayers, RecentNamesAreTrimmedOnePerPlayerNewestFirstAndBounded) {
  SetupApp s;
  EXPECT_FALSE(RememberedPlayers::LastTable());
  EXPECT_TRUE(RememberedPlayers::RecentNames().empty());
  ASSERT_TRUE(RememberedPlayers::Remember({.numberOfPlayers = 2, .names = {"Zé", "Bia"}}));
  // " ZE " counts as the same player as "Zé" once blanks, case and accent are set aside, and the
  // newer spelling replaces the older. The blank name stays out of the recent names but keeps its
  // seat in the last table as an empty string.
  ASSERT_TRUE(RememberedPlayers::Remember({.numberOfPlayers = 2, .names = {" ZE ", "   "}}));
  EXPECT_EQ(RememberedPlayers::RecentNames(), (std::vector<std::string>{"ZE", "Bia"}));
  auto last = RememberedPlayers::LastTable();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->names, (std::vector<std::string>{"ZE", ""}));
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("P" + std::to_string(i));
  // Twelve more names push the list to its limit. Within one table the seat order holds, so "P0"
  // comes first.
  ASSERT_TRUE(RememberedPlayers::Remember({.numberOfPlayers = 12, .names = many}));
  ASSERT_EQ(RememberedPlayers::RecentNames().size(), RememberedPlayers::kMaxRecentNames);
  EXPECT_EQ(RememberedPlayers::RecentNames().front(), "P0");
  // Broken JSON in the store must read as no table at all, not as an exception.
  platform::StoredValues(RememberedPlayers::kFileName).SetString("LastTable", "{not json");
  EXPECT_FALSE(RememberedPlayers::LastTable());
}

}  // namespace

namespace {

TEST(SetupPlayersKeyboard, EnterGoesFromNameToNameAndStartsFromTheLastAndEscapeGoesBack) {
  RememberingScreen r;
  auto& s = r.s;
  r.Open("Truco");
  using K = platform::KeyboardHandler::Key;
  // Tab puts the focus on the first name field, without which the typed text would have no field
  // to go to.
  ASSERT_TRUE(s.app.driver.PressKey(K::Tab).ok);
  s.app.engine().Input().TextInput("Ana");
  ASSERT_TRUE(s.app.driver.PressKey(K::Enter).ok);
  // Enter on the first name only moves the focus on. The game must not start until Enter is
  // pressed in the last field.
  EXPECT_EQ(s.Screen(), "TypePlayers");
  s.app.engine().Input().TextInput("Bia");
  ASSERT_TRUE(s.app.driver.PressKey(K::Enter).ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "PlayG2");
  EXPECT_EQ(s.Current()->players, (std::vector<std::string>{"Ana", "Bia"}));

  r.Open("Truco");
  ASSERT_TRUE(s.app.driver.PressKey(K::Escape).ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Type");
}

}  // namespace
