/*
 * Opens the rules from the set-up screens and checks that just the chosen game's page shows and
 * that Back closes the panel before it leaves the screen. The pages on show are found by looking
 * up each page's object by name, and the title is read from the task bar's controller. Taps start
 * fades and screen loads, so each one is followed by Settle before anything is checked.
 */
#include <gtest/gtest.h>

#include "model/game_utils.h"
#include "platform/ui/panel_group.h"
#include "shell/rules_pages.h"
#include "shell/game_controller.h"
#include "setup_test_support.h"

using namespace setup_test;

namespace {

// The result follows the order of AllRulesPages. An object that FindByName does not return counts
// as not shown.
std::vector<std::string> VisiblePages(SetupApp& s) {
  std::vector<std::string> shown;
  for (const auto& page : AllRulesPages())
    if (s.app.engine().FindByName(std::string("Rules") + page.title)) shown.push_back(page.title);
  return shown;
}

GameController& Bar(SetupApp& s) {
  return *s.app.engine().FindWithTag(kTaskBarTag)->GetComponent<GameController>();
}

TEST(SetupRules, OnlyTheChosenGamesPageShowsOnBothSetUpScreens) {
  ASSERT_EQ(AllRulesPages().size(), 11u);
  // Walks the enum by number, which relies on its values running from 0 to Outros without gaps.
  // The same number indexes AllRulesPages below, so pages and games must stay in the same order.
  for (int value = 0; value <= static_cast<int>(Game::Outros); ++value) {
    auto game = static_cast<Game>(value);
    if (game == Game::Poker) continue;  // asks for initial points first
    std::string name = GameUtils::DisplayName(game);
    SCOPED_TRACE(name);
    SetupApp s;
    s.Choose(name);
    // The game is chosen once and both screens are loaded directly, so the choice has to survive a
    // screen load.
    for (const char* screen : {"Type", "TypePlayers"}) {
      s.Load(screen);
      ASSERT_TRUE(s.app.driver.Tap("Regras").ok);
      s.Settle();
      EXPECT_EQ(VisiblePages(s), std::vector<std::string>{name}) << screen;
      EXPECT_EQ(AllRulesPages()[value].title, name);
    }
  }
}

TEST(SetupRules, TheBackButtonClosesTheRulesAndGivesTheTaskBarBack) {
  SetupApp s;
  s.RegisterEmpty({"PlayG2"});
  s.Choose("Sueca");
  ASSERT_TRUE(s.app.driver.Tap("Regras").ok);
  s.Settle();
  EXPECT_EQ(Bar(s).Title(), "Regras");
  EXPECT_FALSE(s.app.driver.FindControl("Próximo"));  // the content is faded out
  ASSERT_TRUE(s.app.driver.Tap("Back").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Type");
  // The closed panel is still in the scene, so being closed is judged by its alpha of 0.
  EXPECT_FLOAT_EQ(s.app.engine().FindByName("RulesPanel")->GetComponent<platform::PanelGroup>()->Alpha(), 0);
  EXPECT_TRUE(s.app.driver.FindControl("Próximo"));
  EXPECT_EQ(Bar(s).Title(), "Modo de jogo");
  ASSERT_TRUE(s.app.driver.Tap("Regras").ok);  // opening them again shows the same single page
  s.Settle();
  EXPECT_EQ(VisiblePages(s), std::vector<std::string>{"Sueca"});
  ASSERT_TRUE(s.app.driver.Tap("Back").ok);
  s.Settle();
  // The first Back only closes the rules, and with no panel open the second leaves the screen for
  // the chooser.
  ASSERT_TRUE(s.app.driver.Tap("Back").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Main");
}

}  // namespace
