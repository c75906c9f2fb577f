// Renders the scoring screens during a game. With TK_SCREENSHOT_DIR set the PNGs are kept
// there (docs/screenshots); otherwise they go to a temporary folder.
#include <cstdlib>
#include <filesystem>

#include "model/game_state.h"
#include "model/game_utils.h"
#include "platform/data/files.h"
#include "platform/automation/layout_check.h"
#include "platform/render/fonts.h"
#include "platform/ui/text_layout.h"
#include "scoring_fixture.h"
#include "shell/theme.h"

namespace scoring_test {
namespace {

// Fixture for every picture of the scoring screens: a test drives the game to the state it wants
// and then calls Shoot, which stores the PNG and checks the layout of that same state.
class ScoringScreenshotsTest : public ScoringTest {
 protected:
  // The variable is read on each call and wins over the app's own data folder. A folder named by
  // the variable is used as it is, without being created here.
  std::filesystem::path Folder() {
    if (const char* dir = std::getenv("TK_SCREENSHOT_DIR")) return dir;
    return app.DataDir();
  }
  // Besides writing the picture, this reports each layout problem as a separate failure under the
  // picture's name, so one run lists them all and the test goes on to its next screen.
  void Shoot(const std::string& name) {
    auto path = Folder() / (name + ".png");
    // A failed ASSERT returns from Shoot only, not from the calling test. It has to come before
    // file_size, which throws when the file does not exist.
    ASSERT_TRUE(driver().Screenshot(path.string()).ok);
    // The size is only a floor against an empty or broken file. What the picture shows is not
    // compared with anything.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    for (const auto& problem : platform::CheckLayout(engine())) ADD_FAILURE() << name << ": " << problem;
  }
};

// The cases cover one, two, three, four and twelve groups with a match under way. A separate game
// is then played to its end, because the results and the trophy need finished matches.
TEST_F(ScoringScreenshotsTest, PlayScreensResultsAndTrophy) {
  struct Case {
    const char* file;
    Game game;
    Type type;
    int matches;
    TypePlayers grouping;
    // One entry per player, not per group: nine names in trios make three groups.
    std::vector<std::string> names;
    // One inner list per finished match, with one number per group in group order. Each case has
    // fewer finished matches than its limit, so the game is still open when it is shot.
    std::vector<std::vector<int>> played;
    std::vector<int> current;
  };
  const Case cases[] = {
      {"play-g1", Game::Poker, Type::Running, 3, TypePlayers::Single, {"Ana"}, {{1200}}, {350}},
      {"play-g2", Game::Buraco, Type::BestOf, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}, {{1500, -200}}, {820, 1340}},
      {"play-g3", Game::Truco, Type::Running, 5, TypePlayers::Trios, {"Ana", "Bia", "Caio", "Duda", "Eva", "Fábio", "Gil", "Hugo", "Íris"}, {{12, 3, 7}}, {9, 11, 4}},
      {"play-g4", Game::MauMau, Type::BestOf, 5, TypePlayers::Single, {"Ana", "Bia", "Caio", "Conceição"}, {{10, 30, 5, 44}, {2, 8, 0, 17}}, {25, 40, 12, 8}},
      {"play-gn", Game::Outros, Type::Running, 10, TypePlayers::Single, {"Ana", "Bia", "Caio", "Duda", "Eva", "Fábio", "Gil", "Hugo", "Íris", "Júlia", "Leo", "Maria"}, {{120, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 10}}, {15, -3, 42, 8, 0, 27, 33, 19, 5, 61, 12, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto game = NewGame(c.game, c.type, c.matches, c.grouping, c.names);
    Play(game);
    for (const auto& points : c.played) PlayMatch(points);
    // The rows a phone shows without scrolling.
    EnterPoints({c.current.begin(), c.current.begin() + std::min<size_t>(c.current.size(), 5)});
    // Twelve minutes and 34 seconds are 12 x 60 + 34 = 754 seconds. The time passes before the
    // shot, so the clock does not read zero.
    Run(754);  // 12:34 on the clock
    Shoot(c.file);
  }
  // The first two matches go to different pairs whether high or low points win: 1500 against -200,
  // then 820 against 1340. At 1 to 1 a best of three is still undecided, so a third match can
  // follow the results picture.
  Play(NewGame(Game::Buraco, Type::BestOf, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}));
  PlayMatch({1500, -200});
  EnterPoints({820, 1340});
  // The second match is ended by hand instead of through PlayMatch, so the results can be shot
  // before FinishMatch leaves them.
  EndMatch();
  Shoot("results");
  Press("FinishMatch");
  EnterPoints({900, 100});
  EndMatch();
  Press("FinishGame");
  // Half a second passes so that the trophy screen is up and running when it is shot.
  Run(0.5);
  Shoot("trophy");
}

// As long as the players screen lets a name be: 80 characters.
std::string LongName(const std::string& first) {
  std::string name = first + " Albuquerque Cavalcanti Wanderley Bittencourt Vasconcelos Magalhães Figueiredo Montenegro";
  // The cut counts bytes, and the ã of "Magalhães" takes two. After a first name of three bytes,
  // the cut falls inside "Figueiredo", past that letter, so the UTF-8 stays whole. Another length
  // of first name moves the cut.
  return name.substr(0, 80);
}

// The notice of a save that failed, with the longest of its second lines: another game's save
// is kept on the disk.
TEST_F(ScoringScreenshotsTest, TheNotSavedNoticeFits) {
  // This save must be on the disk before the disk is made full, and it must belong to a different
  // game than the one played below. Otherwise the notice would have no earlier save to speak of.
  ASSERT_TRUE(SaveGameState(platform::DataFolder::Path() / "GameState.dat",
                            *NewGame(Game::Truco, Type::Running, 3, TypePlayers::Single, {"Edu", "Fê"}), 0));
  auto game = NewGame(Game::Buraco, Type::Running, 5, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"});
  {
    // The full disk lasts for this block only. It has to cover Play and the frames after it, and
    // be over before Shoot writes its own PNG.
    FullDisk full(16);
    Play(game);
    Run(0.2);
  }
  // Checks that the intended text is on screen before the shot, since a shorter notice could fit
  // and pass without testing the longest one.
  ASSERT_TRUE(driver().LabelShows("O jogo continua sem ser salvo, e o jogo salvo antes dele foi mantido."));
  Shoot("not-saved");
}

// Nine players in trios, twelve singles and four in doubles give three, twelve and two groups.
// Each case is checked on the play screen and again on the results.
TEST_F(ScoringScreenshotsTest, LongNamesFitEveryPlayScreenAndTheResults) {
  struct Case {
    const char* file;
    TypePlayers grouping;
    int players;
  };
  const Case cases[] = {{"play-g3-long-names", TypePlayers::Trios, 9},
                        {"play-gn-long-names", TypePlayers::Single, 12},
                        {"play-g2-long-names", TypePlayers::Doubles, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> names;
    // The first letter follows the index, giving "Ana", "Bna", "Cna" and so on up to "Lna", so the
    // names stay distinct although the rest is the same.
    for (int i = 0; i < c.players; ++i) names.push_back(LongName(std::string(1, char('A' + i)) + "na"));
    Play(NewGame(Game::Outros, Type::Running, 3, c.grouping, names));
    // Only the first two groups get points, however many there are. The points matter little here,
    // as the names are what is tested.
    EnterPoints({12, 7});
    Shoot(c.file);
    EndMatch();
    Shoot(std::string(c.file) + "-results");
    // Every name reads whole: none is cut with an ellipsis.
    platform::Fonts fonts;
    // The layout is computed again from each label's own rectangle, because its truncated flag
    // tells of an ellipsis directly. The search is limited to the labels under "Players" on the
    // results screen.
    for (auto* label : engine().FindByName("Players")->GetComponentsInChildren<platform::Label>()) {
      const auto& r = label->GetObject().WorldRect();
      EXPECT_FALSE(platform::LayOutText(*label, {r.w, r.h}, 1, fonts.Measure()).truncated) << label->Text();
    }
    Press("BackToMatch");
  }
}

// The play screens where space is shortest (quick points, three, four and twelve groups, the
// sheet and the results) at the largest text, in the themes beside the standard one.
TEST_F(ScoringScreenshotsTest, PlayScreensFitInTheOtherThemesAtTheLargestText) {
  // The theme and text scale belong to the kit, not to this test's app, so they would carry over
  // into later tests. The destructor restores both even when a failed ASSERT leaves the test
  // early, provided it is declared before the first change.
  struct Reset {
    ~Reset() {
      kit::UseTheme(Theme::Standard);
      kit::UseTextScale(1);
    }
  } reset;
  kit::UseTextScale(1.5f);
  struct Case {
    Game game;
    TypePlayers grouping;
    int players;
    std::vector<int> points;  // possible in the game, so the results open at once
  };
  // By group size these are two, three, four and twelve groups. With two themes and three pictures
  // a case, the test makes 2 x 4 x 3 = 24 pictures.
  const Case cases[] = {{Game::Buraco, TypePlayers::Doubles, 4, {120, 70}},
                        {Game::Buraco, TypePlayers::Single, 3, {120, 70}},
                        {Game::Truco, TypePlayers::Single, 4, {12, 7}},
                        {Game::Outros, TypePlayers::Single, 12, {12, 7}}};
  for (Theme theme : {Theme::Dark, Theme::HighContrast}) {
    kit::UseTheme(theme);
    for (const Case& c : cases) {
      // The player count keeps the two Buraco cases apart, as they share theme and slug. Without
      // it the second would overwrite the pictures of the first.
      const std::string file = "look-" + std::to_string(int(theme)) + "-" + GameUtils::GameToSlug(c.game) + "-" +
                               std::to_string(c.players);
      SCOPED_TRACE(file);
      std::vector<std::string> names;
      for (int i = 0; i < c.players; ++i) names.push_back(std::string(1, char('A' + i)) + "na Luísa");
      Play(NewGame(c.game, Type::Running, 3, c.grouping, names));
      EnterPoints(c.points);
      Shoot(file);
      Press("Placar");
      // The sheet gets 0.2 seconds to open before its picture, and the same again after CloseSheet
      // so that it is gone before EndMatch.
      Run(0.2);
      Shoot(file + "-sheet");
      Press("CloseSheet");
      Run(0.2);
      EndMatch();
      Shoot(file + "-results");
      Press("BackToMatch");
    }
  }
}

}  // namespace
}  // namespace scoring_test

namespace scoring_test {
namespace {

// Adds nothing to the fixture: it passes on Folder and Shoot and gives the sheet tests a suite
// name of their own.
class ScoringSheetScreenshotsTest : public ScoringScreenshotsTest {};

TEST_F(ScoringSheetScreenshotsTest, SheetsOfTwoFourAndTwelveGroupsAndTheEditor) {
  struct Case {
    const char* file;
    TypePlayers grouping;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"sheet-g2", TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}},
      {"sheet-g4", TypePlayers::Single, {"Ana", "Bia", "Caio", "Conceição Aparecida"}},
      {"sheet-g12", TypePlayers::Single, {"Ana", "Bia", "Caio", "Duda", "Eva", "Fábio", "Gil", "Hugo", "Íris", "Júlia", "Leo", "Maximiliano"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The limit of 99 is one more than the 98 matches filled in below, so the game is still open
    // when its sheet is shown.
    auto game = NewGame(Game::Outros, Type::Running, 99, c.grouping, c.names);
    const int groups = static_cast<int>(c.names.size()) / GroupSize(c.grouping);
    // The matches go straight into the model, before Play opens the game, instead of being entered
    // on screen one by one.
    for (int m = 0; m < 98; ++m) {
      auto match = std::make_shared<Match>();
      // The remainders keep the time well formed: minutes run from 00 to 09 and seconds from 10 to
      // 15. For m = 97 it is 00:07:11.
      match->SetTime("00:0" + std::to_string(m % 10) + ":1" + std::to_string(m % 6));
      // Points repeat exactly from run to run and stay between -40 and 209, so the columns mix
      // negative numbers with numbers of one to three digits. For m = 97 and g = 3: 3589 + 159 =
      // 3748, modulo 250 is 248, less 40 is 208.
      for (int g = 0; g < groups; ++g) match->Scores().push_back(std::make_shared<Score>(Score{g, (m * 37 + g * 53) % 250 - 40}));
      game->Matches().push_back(match);
    }
    Play(game);
    Press("Placar");
    Run(0.2);
    Shoot(c.file);
    // Only the case of four singles has four groups, so the editor is shot once and its fixed file
    // name is not written twice.
    if (groups == 4) {
      Press("SheetMatch97");
      Run(0.2);
      Shoot("sheet-editor");
      Press("Cancelar");
    }
  }
}

}  // namespace
}  // namespace scoring_test
