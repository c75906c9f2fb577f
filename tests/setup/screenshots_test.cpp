// Renders every set-up and shell screen, the open sidebar and a dialog. The pictures go to
// $TK_SCREENSHOT_DIR when it is set (docs/screenshots/ is made this way), else to a temporary
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/automation/layout_check.h"
#include "platform/core/log.h"
#include "setup_test_support.h"

using namespace setup_test;

namespace {

// May create a new folder when the variable is not set, so the test calls it once and keeps the
// result for all its pictures.
std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("TK_SCREENSHOT_DIR")) return dir;
  return test_support::FreshTempDir("tallykeep-shots");
}

// One app passes through all the screens in turn. The results of the taps are not checked, so
// after a tap that missed its control the picture shows the state before it.
TEST(SetupScreenshots, EveryScreenRendersWithoutErrors) {
  SetupApp s;
  s.RegisterEmpty({"PlayG2"});
  // Starts before the first screen is loaded, so that errors from every load below are captured.
  platform::LogCapture log;
  auto dir = ShotDir();
  auto shoot = [&](const std::string& name) {
    // Forty frames let fades and pending screen loads finish, so that no picture shows a
    // half-faded dialog.
    s.app.backend.Frames(40);
    auto result = s.app.driver.Screenshot((dir / (name + ".png")).string());
    EXPECT_TRUE(result.ok) << name << ": " << result.error;
    for (const auto& problem : platform::CheckLayout(s.app.engine())) ADD_FAILURE() << name << ": " << problem;
  };
  s.Load("Help");
  shoot("help");
  // Written after the plain help picture and before the tap, because the tap asks about continuing
  // only when a saved game exists.
  SaveGame(Game::Truco, 4, TypePlayers::Doubles, 0);
  s.app.driver.Tap("Começar");
  shoot("help-continue-dialog");
  s.Load("About");
  shoot("about");
  s.Load("Main");
  shoot("main");
  s.app.driver.Tap("Menu");
  shoot("sidebar");
  // Loading the chooser again gets rid of the open sidebar, and later of the dialogs, before the
  // next picture.
  s.Load("Main");
  s.app.driver.Tap("Poker");
  shoot("main-initial-points");
  s.Load("Main");
  s.app.driver.Tap("Sugerir");
  shoot("main-suggestion");
  s.Choose("Truco");
  shoot("type");
  s.app.driver.Tap("Regras");
  shoot("rules-truco");
  s.Choose("Outros");
  s.app.driver.Tap("Próximo");
  s.Settle();
  s.app.driver.Tap("PlayersPlus");
  s.app.driver.Tap("PlayersPlus");
  s.app.driver.Tap("PlayersPlus");
  s.app.driver.Tap("PlayersPlus");
  // A long name with an accent and an emoji tests the width of the field and glyphs outside plain
  // Latin text.
  s.app.driver.Type("Nome 1.1", "Ana Lúcia de Albuquerque Cavalcanti 🃏");
  s.app.driver.Type("Nome 2.1", "João");
  shoot("type-players");
  EXPECT_FALSE(log.ContainsError("")) << log.All();
}

}  // namespace
