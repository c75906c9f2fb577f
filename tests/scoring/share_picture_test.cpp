// The picture of a game to share, from the trophy and its score sheet: decoded and looked into,
// its text, and where it goes (the share folder and the clipboard, or a browser's download).
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/data/files.h"
#include "platform/services/shared_pictures.h"
#include "platform/time/clock.h"
#include "scoring/game_picture.h"
#include "scoring/game_share.h"
#include "scoring/score_sheet.h"
#include "scoring_fixture.h"
#include "shell/basic_modal.h"
#include "shell/theme.h"

namespace scoring_test {
namespace {

// Puts finished matches into the game without a play screen. The position of a number in its inner
// list becomes its group index, so the order must be that of the groups. The same game is
// returned, which lets the call be nested in Trophy(...).
std::shared_ptr<Gambling> Played(std::shared_ptr<Gambling> game, const std::vector<std::vector<int>>& matches) {
  for (const auto& points : matches) {
    auto match = std::make_shared<Match>();
    match->SetTime("00:04:10");
    for (size_t g = 0; g < points.size(); ++g)
      match->Scores().push_back(std::make_shared<Score>(Score{static_cast<int>(g), points[g]}));
    game->Matches().push_back(match);
  }
  return game;
}

struct Rgb {
  int r, g, b;
};

// The share of the picture's pixels that are near `colour`.
double ShareOf(SDL_Surface* surface, Rgb colour) {
  // The conversion fixes the byte order in memory to red, green, blue, alpha, whatever format the
  // PNG was decoded to. It creates a new surface, which this function frees, while the caller
  // keeps its own.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  long near = 0;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond 4 x width.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    // A pixel counts when each channel differs by less than 8, so a red of 200 accepts 193 to 207.
    // Alpha is ignored.
    for (int x = 0; x < rgba->w; ++x)
      near += std::abs(row[4 * x] - colour.r) < 8 && std::abs(row[4 * x + 1] - colour.g) < 8 &&
              std::abs(row[4 * x + 2] - colour.b) < 8;
  }
  SDL_FreeSurface(rgba);
  return double(near) / (double(surface->w) * surface->h);
}

// Drops the alpha, since ShareOf compares the three colour channels only.
Rgb Of(platform::Color colour) { return {colour.r, colour.g, colour.b}; }
// The winner's column: the highlight at 110/255 over the surface.
Rgb WinnerColumn() {
  const platform::Color over = kit::Colors().highlight, under = kit::Colors().surface;
  // The weights add up to 255, as 110 + 145, so the result stays within a byte. A channel of 200
  // over 100 gives (22000 + 14500) / 255 = 143, rounded down.
  auto mix = [](int top, int bottom) { return (top * 110 + bottom * 145) / 255; };
  return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

// Opens the trophy on a prepared game and looks at what reaches the recording device and the share
// folder. Each test gets an empty folder, so a check for the files in it cannot be met by an
// earlier test.
class SharePictureTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    folder_ = test_support::FreshTempDir("tk-share");
    platform::SetSharedPicturesFolder(folder_);
  }
  // The share folder is set outside the app object, so it is cleared here to keep later tests from
  // writing into this one's folder.
  void TearDown() override { platform::SetSharedPicturesFolder({}); }
  // The current game must be set before the screen is loaded, because the trophy is built for that
  // game. The frame afterwards makes the screen ready for taps.
  void Trophy(std::shared_ptr<Gambling> game) {
    core().SetCurrentGambling(std::move(game));
    engine().LoadScreenNow("Trophy");
    app.backend.Frame();
  }
  platform::RecordingDevice& Device() { return app.backend.GetDevice(); }
  // Usable only while a screen holding "ShareNotice" is loaded, as the lookup is dereferenced at
  // once.
  BasicModal& Notice() { return *engine().FindByName("ShareNotice")->GetComponent<BasicModal>(); }

  std::filesystem::path folder_;
};

// The matches 12-4, 6-12 and 12-9 give the first pair two wins to one, which is the 2 x 1 expected
// in the copied text.
TEST_F(SharePictureTest, TheTrophySavesThePictureOfTheSheetIntoTheShareFolderAndCopiesTheText) {
  Trophy(Played(NewGame(Game::Truco, Type::BestOf, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}),
                {{12, 4}, {6, 12}, {12, 9}}));
  ASSERT_TRUE(driver().Tap("COMPARTILHAR").ok);
  ASSERT_EQ(Device().shared.size(), 1u);
  // This refers to an element of the device's list, which grows with the next share, so `picture`
  // must not be used after the second tap on share.
  const platform::UserFile& picture = Device().shared[0];
  EXPECT_EQ(picture.mimeType, "image/png");
  EXPECT_EQ(picture.name, "tallykeep-truco-20261222-2000.png");

  // The memory stream does not copy the bytes, so they must outlive the decoding. The argument 1
  // makes the loader close the stream, on failure too.
  SDL_Surface* png = IMG_LoadTyped_RW(SDL_RWFromConstMem(picture.bytes.data(), int(picture.bytes.size())), 1, "PNG");
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, kSharedPictureWidth);
  EXPECT_EQ(png->h, kSharedPictureHeight);
  // The winner's band (about 640 x 200 of the 720 x 1280 canvas) and column (about 260 x 400).
  EXPECT_GT(ShareOf(png, Of(kit::Colors().highlight)), 0.10) << "the winner's band";
  // A column of 260 x 400 is 104,000 of 921,600 pixels, about 11%, and the band comes to about
  // 14%. The limits are lower because text and other drawing cover part of both areas.
  EXPECT_GT(ShareOf(png, WinnerColumn()), 0.06) << "the winner's column";
  SDL_FreeSurface(png);

  const std::filesystem::path saved = folder_ / picture.name;
  // The file on disk must be byte for byte what was handed to the device.
  EXPECT_EQ(platform::ReadFile(saved), picture.bytes);
  EXPECT_EQ(Device().clipboard, "Truco, 22/12/2026: Ana e Bia venceram!\nAna e Bia 2 x 1 Caio e Duda (vitórias)\n"
                                "Placar marcado no Tallykeep.");
  // The notice needs some frames to appear before its title and text are read. The same wait after
  // OK lets it go away before the next control is tapped.
  app.backend.Frames(10);
  EXPECT_EQ(Notice().Title(), "Imagem salva");
  EXPECT_EQ(Notice().Description(), "A imagem do placar está na pasta\n" + folder_.string() + "\ncom o nome " + picture.name +
                                        "\nO texto do resultado foi copiado: é só colar na conversa.");

  // From the sheet, a second picture of the same minute takes a name of its own.
  ASSERT_TRUE(driver().Tap("OK").ok);
  app.backend.Frames(10);
  ASSERT_TRUE(driver().Tap("Placar").ok);
  app.backend.Frames(10);
  ASSERT_TRUE(driver().Tap("Compartilhar").ok);
  ASSERT_EQ(Device().shared.size(), 2u);
  // The suffix shows that the second picture did not replace the first, whose name has the same
  // date and minute.
  EXPECT_TRUE(platform::FileExists(folder_ / "tallykeep-truco-20261222-2000-2.png"));
}

TEST_F(SharePictureTest, ATieHasNoGoldAndABrowserDownloadsThePicture) {
  // Must be set before the tap, as it decides whether the picture is saved to the folder or
  // downloaded.
  Device().browserFiles = true;
  // Each player wins one match, 12-4 and 3-12, so the game ends 1 x 1 with no winner to highlight.
  Trophy(Played(NewGame(Game::Truco, Type::Running, 2, TypePlayers::Single, {"Ana", "Bia"}), {{12, 4}, {3, 12}}));
  ASSERT_TRUE(driver().Tap("COMPARTILHAR").ok);
  ASSERT_EQ(Device().shared.size(), 1u);
  const std::string& bytes = Device().shared[0].bytes;
  SDL_Surface* png = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, "PNG");
  ASSERT_TRUE(png);
  EXPECT_LT(ShareOf(png, Of(kit::Colors().highlight)), 0.02) << "gold text only";
  EXPECT_GT(ShareOf(png, Of(kit::Colors().background)), 0.10) << "the band of a tie";
  // Exactly zero can be asked here, unlike for the highlight, because the blended column colour is
  // used for a winner only and gold also appears in text.
  EXPECT_EQ(ShareOf(png, WinnerColumn()), 0);
  SDL_FreeSurface(png);
  // The picture was still recorded by the device, but in a browser nothing may be written to the
  // share folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  app.backend.Frames(10);
  EXPECT_EQ(Notice().Title(), "Imagem baixada");
  EXPECT_EQ(Device().clipboard, "Truco, 22/12/2026: Empate!\nAna 1 x 1 Bia (vitórias)\nPlacar marcado no Tallykeep.");
}

struct TextCase {
  const char* name;
  std::shared_ptr<Gambling> game;
  // Handed to DescribeGame: true makes the lowest points win a match.
  bool byLowest;
  const char* text;
};

TEST(SharePictureText, NamesTheGameTheWinnerAndTheScore) {
  // The totals are 1200 + 300 + 1700 = 3200 and 900 + 1500 + 700 = 3100. Both pass the target of
  // 3000 set below, so the higher total has to decide, and the text counts points instead of wins.
  auto target = Played(NewGame(Game::Buraco, Type::Running, 3, TypePlayers::Doubles, {"Ana", "Bia", "Caio", "Duda"}),
                       {{1200, 900}, {300, 1500}, {1700, 700}});
  target->decision = {DecisionRule::Target, 3000};
  // In the second case the lowest points win: Ana takes the first match with 5 and Caio the second
  // with 1, hence 1, 0, 1 and a tie. Three sides are listed with commas, while two are joined by
  // "x".
  const std::vector<TextCase> cases{
      {"ToATarget", target, false,
       "Buraco, 24/12/2026: Ana e Bia venceram!\nAna e Bia 3200 x 3100 Caio e Duda (pontos)\nPlacar marcado no Tallykeep."},
      {"ThreeSinglesLowestWins",
       Played(NewGame(Game::Cacheta, Type::Running, 2, TypePlayers::Single, {"Ana", "Bia", "Caio"}), {{5, 40, 9}, {60, 2, 1}}),
       true, "Cacheta, 24/12/2026: Empate!\nAna 1, Bia 0, Caio 1 (vitórias)\nPlacar marcado no Tallykeep."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The date is passed in, so the text does not depend on any clock. Only the day appears in it,
    // not the hour.
    EXPECT_EQ(GameShareText(DescribeGame(*c.game, c.byLowest, platform::DateTime(2026, 12, 24, 21, 30, 0))), c.text);
  }
}

}  // namespace
}  // namespace scoring_test
