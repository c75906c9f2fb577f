/*
 * Follows a player from the start screen, through the question about a saved game, to the chooser
 * and on to the game type, and checks the chooser's text helpers by themselves. Each test builds
 * its own app, brings up a screen and lets the fades settle after a tap. The results are read from
 * the current screen, the game held by the core, the log and the recording device. A saved game is
 * written before the tap that asks about it, and checks on the state file make sure that it is
 * still there afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "core/app_config.h"
#include "model/errors.h"
#include "model/game_utils.h"
#include "platform/core/log.h"
#include "setup/chooser_controller.h"
#include "setup_test_support.h"

using namespace setup_test;
using platform::LogCapture;

namespace {

// Built by the same joining of strings as in SaveGame, so both name the same file. Using a path
// separator in one of them alone could make them differ.
std::filesystem::path StateFile() {
  return platform::DataFolder::Path().string() + GameManager::GameStateFilename;
}

TEST(SetupStartScreen, WithoutASavedGameGoesToTheChooser) {
  SetupApp s;
  s.Load("Help");
  ASSERT_TRUE(s.app.driver.Tap("Começar").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Main");
  EXPECT_EQ(s.Device().sounds.front(), "sounds/click.wav");
}

TEST(SetupStartScreen, ContinuingASavedGameKeepsItAndOpensItsPlayScreen) {
  struct Case {
    int players;
    TypePlayers grouping;
    // The screen follows the number of groups, not of players: 10 in doubles are five groups and 6
    // in trios are two. More than four groups share PlayGN.
    const char* screen;
  } cases[] = {
      {4, TypePlayers::Doubles, "PlayG2"}, {4, TypePlayers::Single, "PlayG4"}, {6, TypePlayers::Single, "PlayGN"},
      {10, TypePlayers::Doubles, "PlayGN"}, {6, TypePlayers::Trios, "PlayG2"}, {2, TypePlayers::Single, "PlayG2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    SetupApp s;
    s.RegisterEmpty({"PlayG2", "PlayG4", "PlayGN"});
    SaveGame(Game::PifPaf, c.players, c.grouping, 250);
    LogCapture log;
    s.Load("Help");
    // Opening the start screen does not load the saved game. After the tap, its initial value of
    // 250 is already in the core while the question is still open.
    EXPECT_EQ(s.Current(), nullptr);
    ASSERT_TRUE(s.app.driver.Tap("Começar").ok);
    s.Settle();
    EXPECT_TRUE(s.app.driver.LabelShows("Você tem um jogo de Pif-Paf em andamento."));
    EXPECT_EQ(s.Core().InitialValue(), 250);
    ASSERT_TRUE(s.app.driver.Tap("Continuar").ok);
    s.Settle();
    EXPECT_EQ(s.Screen(), c.screen);
    EXPECT_TRUE(std::filesystem::exists(StateFile()));
    EXPECT_TRUE(log.Contains("category \"No Jogo\", action \"Voltar ao Jogo\""));
    // The event must be logged without a label, which the check above would not notice.
    EXPECT_FALSE(log.Contains("action \"Voltar ao Jogo\", label"));
    ASSERT_NE(s.Current(), nullptr);
    EXPECT_EQ(s.Current()->NumberOfPlayers(), c.players);
  }
}

TEST(SetupStartScreen, AnUnregisteredPlayScreenIsAnErrorLine) {
  SetupApp s;
  // Four players in doubles need PlayG2, which this test does not register. The failed load must
  // leave an error in the log and the save on the disk.
  SaveGame(Game::Truco, 4, TypePlayers::Doubles, 0);
  LogCapture log;
  s.Load("Help");
  s.app.driver.Tap("Começar");
  s.Settle();
  s.app.driver.Tap("Continuar");
  s.Settle();
  EXPECT_TRUE(log.ContainsError("Unknown screen: PlayG2"));
  EXPECT_TRUE(std::filesystem::exists(StateFile()));
}

TEST(SetupStartScreen, DecliningGoesToTheChooserAndKeepsTheSavedGame) {
  SetupApp s;
  SaveGame(Game::Truco, 2, TypePlayers::Single, 0);
  s.Load("Help");
  s.app.driver.Tap("Começar");
  s.Settle();
  ASSERT_TRUE(s.app.driver.Tap("Novo jogo").ok);
  s.Settle();
  EXPECT_EQ(s.Screen(), "Main");
  // Declining does not delete the save, so the player can still come back to it.
  EXPECT_TRUE(std::filesystem::exists(StateFile()));
}

TEST(SetupStartScreen, OpeningItDropsTheGameInMemory) {
  SetupApp s;
  s.Choose("Truco");
  ASSERT_NE(s.Current(), nullptr);
  s.Load("Help");
  EXPECT_EQ(s.Current(), nullptr);
}

TEST(SetupChooser, EachGameWithoutInitialPointsGoesStraightToType) {
  for (int value = 0; value <= static_cast<int>(Game::Outros); ++value) {
    auto game = static_cast<Game>(value);
    std::string name = GameUtils::DisplayName(game);
    SCOPED_TRACE(name);
    // A new app for each game keeps the choice and the log lines of one game from satisfying the
    // checks of the next.
    SetupApp s;
    LogCapture log;
    s.Choose(name);
    EXPECT_TRUE(log.Contains("category \"Escolha de Jogos\", action \"Escolheu\", label \"" + name + "\""));
    ASSERT_NE(s.Current(), nullptr);
    EXPECT_EQ(s.Current()->Game(), game);
    EXPECT_TRUE(s.Current()->Matches().empty());
    bool hasInitialPoints = s.Core().GetCurrentGameData().value().HasInitialPoints();
    // A game with initial points stays on the chooser with its dialog open, while the others move
    // on to Type.
    EXPECT_EQ(s.Screen(), hasInitialPoints ? "Main" : "Type");
    EXPECT_EQ(s.app.driver.LabelShows("Pontos iniciais"), hasInitialPoints);
  }
}

TEST(SetupChooser, InitialPointsThatReadAsAWholeNumberReplaceThePreviousValue) {
  struct Case {
    const char* typed;
    const char* button;
    int expected;
    const char* screen;
  } cases[] = {
      {"1500", "Confirmar", 1500, "Type"},
      {"-20", "Confirmar", -20, "Type"},
      {"", "Confirmar", 77, "Type"},
      {"-", "Confirmar", 77, "Type"},
      {"99999999999", "Confirmar", 77, "Type"},
      {"300", "Cancelar", 77, "Main"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SetupApp s;
    s.Load("Main");
    // 77 is the earlier value that must remain whenever the text is no whole number, does not fit
    // an int or is cancelled. Confirming unreadable text still moves on to Type, and only Cancelar
    // stays on the chooser.
    s.Core().SetInitialValue(77);
    ASSERT_TRUE(s.app.driver.Tap("Poker").ok);
    s.Settle();
    // For the empty case nothing is typed, so the dialog is confirmed as it opened.
    if (*c.typed) ASSERT_TRUE(s.app.driver.Type("Value", c.typed).ok);
    ASSERT_TRUE(s.app.driver.Tap(c.button).ok);
    s.Settle();
    EXPECT_EQ(s.Core().InitialValue(), c.expected);
    EXPECT_EQ(s.Screen(), c.screen);
  }
}

TEST(SetupChooser, InitialPointsParseAsASigned32BitDecimalWithBlanksAround) {
  struct Case {
    // The cases include both ends of the int range and the first value above it, which must be
    // refused and not wrap round. Only one sign and ASCII digits are accepted, so an Arabic-Indic
    // three fails although it is a digit.
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"42", 42}, {" 42 ", 42}, {"\t-7\n", -7}, {"+7", 7}, {"-0", 0}, {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN}, {"2147483648", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
      {"12a", std::nullopt}, {"1 2", std::nullopt}, {"+-1", std::nullopt}, {"1.5", std::nullopt},
      {"٣", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooserController::ParseInitialPoints(c.text), c.value) << c.text;
}

TEST(SetupChooser, AnUnknownSlugChangesNothing) {
  SetupApp s;
  s.Choose("Truco");
  auto before = s.Current();
  s.Load("Main");
  auto* chooser = s.app.engine().Roots()[0]->GetComponentsInChildren<ChooserController>().front();
  EXPECT_THROW(chooser->SelectGame("xadrez"), NotSupportedError);
  // Compares pointers: the same game object must still be current, not an equal copy.
  EXPECT_EQ(s.Current(), before);
  EXPECT_EQ(s.Device().sounds.back(), "sounds/click.wav");
}

TEST(SetupChooser, EscapesTheSuggestionMailLikeAUrlWithBlanksAsPercent20) {
  // Escapes are per UTF-8 byte with lower-case hex digits, so ã becomes %c3%a3. A plus sign
  // becomes %2b, which keeps it apart from a blank, and the signs - _ . ( ) * ~ pass unchanged.
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"Sugestão de jogo", "Sugest%c3%a3o%20de%20jogo"},
      {"Minha sugestão de jogo é: ", "Minha%20sugest%c3%a3o%20de%20jogo%20%c3%a9%3a%20"},
      {"a+b c", "a%2bb%20c"},
      {"&;:<>=?'/\\!#%+$,{}|^[]@\"`", "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%40%22%60"},
      {"Truco-Paulista_2 (v.1)*~", "Truco-Paulista_2%20(v.1)*~"},
      {"linha\nnova", "linha%0anova"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooserController::MyEscapeUrl(c.text), c.escaped) << c.text;
}

TEST(SetupChooser, TheSuggestionIsMailedToTheMailbox) {
  SetupApp s;
  s.Load("Main");
  ASSERT_TRUE(s.app.driver.Tap("Sugerir").ok);
  s.Settle();
  ASSERT_TRUE(s.app.driver.Type("Value", "Canastra Real").ok);
  ASSERT_TRUE(s.app.driver.Tap("Enviar").ok);
  s.Settle();
  ASSERT_EQ(s.Device().openedUrls.size(), 1u);
  // Subject and body are escaped separately, while the ?, = and & that divide the link stay as
  // they are.
  EXPECT_EQ(s.Device().openedUrls[0], "mailto:" + AppConfig::Get("SuggestionMailbox") +
                                          "?subject=Sugest%c3%a3o%20de%20jogo&body=Minha%20sugest%c3%a3o%20de%20jogo"
                                          "%20%c3%a9%3a%20Canastra%20Real");
  EXPECT_EQ(s.Screen(), "Main");
}

}  // namespace

TEST(SetupGameModeScreen, EveryGamesPictureKeepsToItsSlotAboveTheTitleAndThePanels) {
  // Vertical positions grow downwards. Touching is allowed: a rectangle from 100 with height 200
  // ends at 300, and the next may start at 300.
  auto below = [](const platform::Rect& upper, const platform::Rect& lower) { return upper.y + upper.h <= lower.y; };
  for (int value = 0; value <= static_cast<int>(Game::Outros); ++value) {
    SCOPED_TRACE(value);
    SetupApp s;
    auto gambling = std::make_shared<Gambling>();
    gambling->SetGame(static_cast<Game>(value));
    // The start screen is loaded first because it clears the current game, so the game can only be
    // set after it. Type is then loaded directly, which also reaches the games that would stop at
    // the initial points dialog.
    s.Load("Help");
    s.Core().SetCurrentGambling(gambling);
    s.app.engine().LoadScreenNow("Type");
    s.app.backend.Frames(2);
    const platform::Rect icon = s.app.engine().FindByName("GameIcon")->WorldRect();
    const platform::Rect title = s.app.engine().FindByName("GameTitle")->WorldRect();
    const platform::Rect panel = s.app.engine().FindByName("Running")->WorldRect();
    // A width above zero rules out a missing picture, which would meet all the upper limits below.
    EXPECT_GT(icon.w, 0);
    EXPECT_LE(icon.w, 256);
    EXPECT_LE(icon.h, 256);
    EXPECT_TRUE(below(icon, title)) << "icon ends at " << icon.y + icon.h << ", title starts at " << title.y;
    EXPECT_TRUE(below(title, panel));
  }
}
