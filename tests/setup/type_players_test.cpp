/*
 * Drives the players screen of the game setup by taps and typing, and checks the entries it shows
 * and the record it writes on start. PlayersScreen owns the running app. Open has to come first,
 * since the other helpers look things up in the screen it leads to. A test then steps the count,
 * may tap a grouping chip, and types into fields addressed by entry and position, such as "Nome
 * 2.1". Each test or table case that needs a clean state builds its own PlayersScreen.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "setup/player_input_field_controller.h"
#include "setup_test_support.h"

using namespace setup_test;

namespace {

using EntryList = std::vector<std::pair<std::string, int>>;

// The players screen of a chosen game, with empty play screens to go on to.
struct PlayersScreen {
  // An assertion that fails here ends only this helper, and the calling test goes on.
  void Open(const std::string& game) {
    s.RegisterEmpty({"PlayG1", "PlayG2", "PlayG3", "PlayG4", "PlayGN"});
    s.Choose(game);
    ASSERT_TRUE(s.app.driver.Tap("Próximo").ok);
    s.Settle();
    ASSERT_EQ(s.Screen(), "TypePlayers");
  }
  // Looked up anew at each call, so no pointer is kept across a screen change; the current screen
  // must hold such a controller.
  PlayerInputFieldController& Entries() {
    return *s.app.engine().Roots()[0]->GetComponentsInChildren<PlayerInputFieldController>().front();
  }
  // Entry titles and how many fields each has.
  EntryList Shown() {
    EntryList shown;
    for (auto* entry : Entries().Players())
      shown.emplace_back(entry->GetObject().FindChild("Title")->GetComponent<platform::Label>()->Text(),
                         static_cast<int>(entry->Names().size()));
    return shown;
  }
  bool ChipShown(const char* name) { return s.app.engine().FindByName(name) != nullptr; }
  // The taps go out together and one frame follows them. With zero times the frame still runs, so
  // callers can use it as a plain refresh.
  void Plus(int times) {
    for (int i = 0; i < times; ++i) s.app.driver.Tap("PlayersPlus");
    s.app.backend.Frame();
  }

  SetupApp s;
};

TEST(SetupPlayersScreen, CountsAndGroupingsOfferedFollowTheGame) {
  PlayersScreen p;
  auto& s = p.s;
  p.Open("Truco");
  struct Step {
    int plus;
    const char* count;
    bool single, doubles, trios;
    EntryList entries;
  } steps[] = {
      {0, "2", true, false, false, {{"Jogador 1", 1}, {"Jogador 2", 1}}},
      {1, "4", false, true, false, {{"Dupla 1", 2}, {"Dupla 2", 2}}},
      {1, "6", false, false, true, {{"Trio 1", 3}, {"Trio 2", 3}}},
      {1, "6", false, false, true, {{"Trio 1", 3}, {"Trio 2", 3}}},  // the last count: nothing
  };
  // The steps add up on one screen: the count goes 2, 4, 6 and then stays at 6.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.count);
    p.Plus(step.plus);
    EXPECT_TRUE(s.app.driver.LabelShows(step.count));
    EXPECT_EQ(p.ChipShown("Single"), step.single);
    EXPECT_EQ(p.ChipShown("Doubles"), step.doubles);
    EXPECT_EQ(p.ChipShown("Trios"), step.trios);
    EXPECT_EQ(p.Shown(), step.entries);
  }
  // Three taps were made but only two changed the count, so the tap at the limit is silent.
  EXPECT_EQ(std::count(s.Device().sounds.begin(), s.Device().sounds.end(), "sounds/positive.wav"), 2);
}

TEST(SetupPlayersScreen, TheSmallestGroupingAllowedIsInEffectAndSwitchingRebuildsTheEntries) {
  PlayersScreen p;
  auto& s = p.s;
  p.Open("Outros");
  p.Plus(2);  // 4 players: single and doubles
  EXPECT_EQ(p.Shown(), (EntryList{{"Jogador 1", 1}, {"Jogador 2", 1}, {"Jogador 3", 1}, {"Jogador 4", 1}}));
  EXPECT_FALSE(p.ChipShown("Trios"));
  ASSERT_TRUE(s.app.driver.Type("Nome 1.1", "Ana").ok);
  ASSERT_TRUE(s.app.driver.Tap("Duplas").ok);
  s.app.backend.Frame();
  EXPECT_EQ(p.Shown(), (EntryList{{"Dupla 1", 2}, {"Dupla 2", 2}}));
  // "Ana" was typed before the switch; the new entries start with two blank fields each.
  for (auto* entry : p.Entries().Players()) EXPECT_EQ(entry->Names(), (std::vector<std::string>{"", ""}));
}

TEST(SetupPlayersScreen, StartingWritesTheNamesAndOpensThePlayScreenForTheColumns) {
  // The players list has one text per column. Doubles and trios join their names with " e ", and a
  // field that is empty or only spaces becomes "Jogador n", n counting over all fields. In the
  // trios case "Nome 2.2" is the fifth field, so its column reads "Jogador 4 e  Edu e Jogador 6",
  // with the typed leading space kept. Two columns open PlayG2, six open PlayGN.
  struct Case {
    const char* game;
    int plus;
    const char* grouping;  // chip tapped; null keeps the one in effect
    std::vector<std::pair<const char*, const char*>> typed;
    std::vector<std::string> players;
    int numberOfPlayers;
    TypePlayers typePlayers;
    const char* screen;
  } cases[] = {
      {"Outros", 2, "Duplas", {{"Nome 1.1", "Ana"}, {"Nome 1.2", "Bia"}, {"Nome 2.1", "Caio"}, {"Nome 2.2", "Duda"}},
       {"Ana e Bia", "Caio e Duda"}, 4, TypePlayers::Doubles, "PlayG2"},
      {"Outros", 4, nullptr, {{"Nome 6.1", "Zé 🂡"}, {"Nome 2.1", "   "}},
       {"Jogador 1", "Jogador 2", "Jogador 3", "Jogador 4", "Jogador 5", "Zé 🂡"}, 6, TypePlayers::Single, "PlayGN"},
      {"Outros", 4, "Trios", {{"Nome 2.2", " Edu"}},
       {"Jogador 1 e Jogador 2 e Jogador 3", "Jogador 4 e  Edu e Jogador 6"}, 6, TypePlayers::Trios, "PlayG2"},
      {"Truco", 0, nullptr, {{"Nome 1.1", "Maria Aparecida dos Santos Figueiredo Albuquerque"}},
       {"Maria Aparecida dos Santos Figueiredo Albuquerque", "Jogador 2"}, 2, TypePlayers::Single, "PlayG2"},
      {"Bridge", 0, nullptr, {}, {"Jogador 1 e Jogador 2", "Jogador 3 e Jogador 4"}, 4, TypePlayers::Doubles, "PlayG2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    PlayersScreen p;
    auto& s = p.s;
    p.Open(c.game);
    p.Plus(c.plus);
    if (c.grouping) ASSERT_TRUE(s.app.driver.Tap(c.grouping).ok);
    // The frame comes before the typing because a change of grouping rebuilds the entries and
    // would drop names typed earlier.
    s.app.backend.Frame();
    for (auto [field, name] : c.typed) ASSERT_TRUE(s.app.driver.Type(field, name).ok) << field;
    ASSERT_TRUE(s.app.driver.Tap("Começar").ok);
    s.Settle();
    EXPECT_EQ(s.Screen(), c.screen);
    EXPECT_EQ(s.Current()->players, c.players);
    EXPECT_EQ(s.Current()->NumberOfPlayers(), c.numberOfPlayers);
    EXPECT_EQ(s.Current()->TypePlayers(), c.typePlayers);
    EXPECT_EQ(s.Device().sounds.back(), "sounds/next.wav");
  }
}

TEST(SetupPlayersScreen, SteppingTheCountClearsTheNames) {
  PlayersScreen p;
  auto& s = p.s;
  p.Open("Mau-Mau");
  ASSERT_TRUE(s.app.driver.Type("Nome 1.1", "Ana").ok);
  p.Plus(1);
  s.app.driver.Tap("PlayersMinus");
  s.app.backend.Frame();
  // The count is back at two, where it began, yet the name typed at that count does not return.
  EXPECT_EQ(p.Shown().size(), 2u);
  for (auto* entry : p.Entries().Players()) EXPECT_EQ(entry->Names(), std::vector<std::string>{""});
  EXPECT_EQ(s.Device().sounds.back(), "sounds/negative.wav");
}

TEST(SetupPlayersScreen, ALongListScrollsAndEveryNameIsReachable) {
  PlayersScreen p;
  auto& s = p.s;
  p.Open("Outros");
  p.Plus(10);  // 12 players
  ASSERT_EQ(p.Shown().size(), 12u);
  // This is the only field of the last entry, the one furthest down the list.
  ASSERT_TRUE(s.app.driver.Type("Nome 12.1", "Último").ok);
  EXPECT_EQ(p.Entries().Players().back()->Names(), std::vector<std::string>{"Último"});
}

}  // namespace
