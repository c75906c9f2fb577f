/*
 * Checks the catalogue of games and the small sums built on it. Each game is looked up from slug
 * to value and back, and its display name and enumerator name are compared too. Unknown slugs and
 * values outside the table must throw NotSupportedError. The remaining tests pin enum numbers, the
 * victories that decide a best-of game and the number of player groups.
 */
#include <gtest/gtest.h>

#include "model/errors.h"
#include "model/game_utils.h"

using namespace Vessora::Tallykeep::V2;

struct CatalogueCase {
  Game game;
  std::string_view slug;
  std::string displayName;
};

class Catalogue : public testing::TestWithParam<CatalogueCase> {};

TEST_P(Catalogue, SlugAndDisplayName) {
  const CatalogueCase& entry = GetParam();
  EXPECT_EQ(GameUtils::SlugToGame(entry.slug), entry.game);
  EXPECT_EQ(GameUtils::GameToSlug(entry.game), entry.slug);
  EXPECT_EQ(GameUtils::DisplayName(entry.game), entry.displayName);
  EXPECT_EQ(GameUtils::GameFromName(GameUtils::GameName(entry.game)), entry.game);
}

INSTANTIATE_TEST_SUITE_P(
    Model, Catalogue,
    testing::Values(CatalogueCase{Game::Bridge, GameUtils::SlugBridge, "Bridge"},
                    CatalogueCase{Game::Buraco, GameUtils::SlugBuraco, "Buraco"},
                    CatalogueCase{Game::Cacheta, GameUtils::SlugCacheta, "Cacheta"},
                    CatalogueCase{Game::Escopa, GameUtils::SlugEscopa, "Escopa"},
                    CatalogueCase{Game::MauMau, "mau-mau", "Mau-Mau"},
                    CatalogueCase{Game::PifPaf, "pif-paf", "Pif-Paf"},
                    CatalogueCase{Game::Poker, GameUtils::SlugPoker, "Poker"},
                    CatalogueCase{Game::Sueca, GameUtils::SlugSueca, "Sueca"},
                    CatalogueCase{Game::Tranca, GameUtils::SlugTranca, "Tranca"},
                    CatalogueCase{Game::Truco, "truco", "Truco"},
                    CatalogueCase{Game::Outros, GameUtils::SlugOutros, "Outros"}));

// Pins the numbers themselves, so inserting or reordering enumerators fails here even though the
// lookups by name would still agree.
TEST(ModelCatalogue, ValuesAreFixed) {
  EXPECT_EQ(static_cast<int>(Game::Bridge), 0);
  EXPECT_EQ(static_cast<int>(Game::MauMau), 4);
  EXPECT_EQ(static_cast<int>(Game::Outros), 10);
  EXPECT_EQ(static_cast<int>(Type::BestOf), 1);
  EXPECT_EQ(static_cast<int>(TypePlayers::Trios), 2);
  EXPECT_EQ(GameUtils::GameName(Game::MauMau), "MauMau");
  // The enumerator name is "MauMau"; the display form with a hyphen is not accepted in its place.
  EXPECT_EQ(GameUtils::GameFromName("Mau-Mau"), std::nullopt);
}

// The parameter is optional so that an absent slug can be tested beside the wrong texts.
class NotASlug : public testing::TestWithParam<std::optional<std::string_view>> {};

TEST_P(NotASlug, IsNotSupported) { EXPECT_THROW(GameUtils::SlugToGame(GetParam()), NotSupportedError); }

// Slugs match exactly: a capital, a space at either end or a space in place of the hyphen is
// enough to be refused.
INSTANTIATE_TEST_SUITE_P(Model, NotASlug,
                         testing::Values("Bridge", "TRUCO", "Mau-Mau", " truco", "truco ", "", "mau mau",
                                         std::nullopt));

TEST(ModelCatalogue, GamesOutsideTheTableAreNotSupported) {
  // 11 is the first number after Outros, which is 10.
  for (int value : {11, -1, 1000}) {
    EXPECT_THROW(GameUtils::GameToSlug(static_cast<Game>(value)), NotSupportedError) << value;
    EXPECT_THROW(GameUtils::DisplayName(static_cast<Game>(value)), NotSupportedError) << value;
  }
}

TEST(ModelCatalogue, VictoriesThatDecideABestOfGame) {
  // The result is (term + 1) / 2 rounded toward zero: 5 gives 3, 4 gives 2, and -4 gives -3 / 2 =
  // -1. The largest int must give 1073741824, although adding 1 to it in plain int would overflow.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {7, 4}, {99, 50},
                                       {-1, 0}, {-4, -1}, {2147483647, 1073741824}};
  for (auto [term, victories] : cases) EXPECT_EQ(GameUtils::FindTermIndexArithmeticProgression(term), victories) << term;
}

TEST(ModelCatalogue, ColumnsAreThePlayersDividedByTheGroupSize) {
  EXPECT_EQ(NumberOfGroups(4, TypePlayers::Doubles), 2);
  EXPECT_EQ(NumberOfGroups(6, TypePlayers::Trios), 2);
  EXPECT_EQ(NumberOfGroups(5, TypePlayers::Single), 5);
  // Integer division: five players in pairs make two groups, and the odd player adds none.
  EXPECT_EQ(NumberOfGroups(5, TypePlayers::Doubles), 2);
}
