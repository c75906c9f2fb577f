/*
 * Checks the settings and icon that ship for each game, and how the loader treats bad input. A
 * global environment sets the asset root first, since the loads depend on it. The parameterised
 * tests run the same consistency checks over the whole list of games, and single tests then pin
 * values for particular ones. The last group edits the Truco settings as text and expects
 * GameData::FromJson to give null rather than a half-filled object.
 */
#include <gtest/gtest.h>

#include <regex>

#include "model/game_data.h"
#include "model/game_utils.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"

using namespace Vessora::Tallykeep::V2;

namespace {

struct AssetRoot : testing::Environment {
  void SetUp() override { platform::Assets::SetRoot(TK_ASSETS_DIR); }
};
// Initialising this variable registers the environment before main starts the tests. GoogleTest
// takes ownership of the object and deletes it.
const auto* const kAssetRoot = testing::AddGlobalTestEnvironment(new AssetRoot);

const Game kAllGames[] = {Game::Bridge, Game::Buraco, Game::Cacheta, Game::Escopa, Game::MauMau, Game::PifPaf,
                          Game::Poker,  Game::Sueca,  Game::Tranca,  Game::Truco,  Game::Outros};

// Throws when the settings do not load, so the test fails with the game's name instead of reading
// an empty optional.
GameData Load(Game game) {
  std::optional<GameData> data = LoadGameData(GameUtils::DisplayName(game));
  if (!data) throw std::runtime_error("no settings for " + GameUtils::DisplayName(game));
  return *data;
}

// "quantity:groupings" per option, groupings as S, D, T.
std::vector<std::string> Options(const GameData& data) {
  std::vector<std::string> options;
  for (const TypePlayersData& option : data.Players()) {
    options.push_back(std::to_string(option.NumberOfPlayers()) + ":" + (option.Single() ? "S" : "") +
                      (option.Doubles() ? "D" : "") + (option.Trios() ? "T" : ""));
  }
  return options;
}

// Used so that blank space at either end does not count towards the length asked of the rules
// text.
std::string Trim(std::string text) { return std::regex_replace(text, std::regex(R"(^\s+|\s+$)"), ""); }

}  // namespace

class EveryGame : public testing::TestWithParam<Game> {};

TEST_P(EveryGame, SettingsLoadAndHoldTogether) {
  const GameData data = Load(GetParam());
  EXPECT_EQ(data.Game(), GetParam());
  EXPECT_LE(data.MinimumPoints(), data.MaximumPoints());
  EXPECT_TRUE(data.IsBestOfAvailable());
  EXPECT_TRUE(data.IsRunningAvailable());
  EXPECT_GT(Trim(data.Rules()).size(), 100u);
  ASSERT_FALSE(data.Players().empty());
  for (const TypePlayersData& option : data.Players()) {
    bool anyGrouping = false;
    for (TypePlayers grouping : {TypePlayers::Single, TypePlayers::Doubles, TypePlayers::Trios}) {
      if (!option.Allows(grouping)) continue;
      anyGrouping = true;
      // Six players pass as trios because 6 % 3 is 0; four would leave one player over.
      EXPECT_EQ(option.NumberOfPlayers() % GroupSize(grouping), 0) << "whole groups only";
      EXPECT_GE(NumberOfGroups(option.NumberOfPlayers(), grouping), 1);
    }
    EXPECT_TRUE(anyGrouping);
  }
  // With an odd count and no tied match, two groups cannot finish level. An empty list passes, as
  // the loop then has nothing to check.
  for (int matches : data.BestOfValues()) EXPECT_EQ(matches % 2, 1) << "best of an odd number";
}

TEST_P(EveryGame, IconIsAShapesOnlySvgWithHexColours) {
  const GameData data = Load(GetParam());
  EXPECT_EQ(data.Icon(), "icons/" + GameUtils::GameToSlug(GetParam()) + ".svg");
  std::optional<std::string> svg = platform::Assets::ReadText(data.Icon());
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->rfind("<svg ", 0), 0u);
  EXPECT_EQ(svg->find("<text"), std::string::npos);
  // The "re" delimiter is needed because the pattern itself contains )" and would close a plain
  // raw string. Capture 2 is the paint value, which must be # with six hex digits or none, so
  // named colours and three-digit forms fail.
  const std::regex paint(R"re((fill|stroke)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg->begin(), svg->end(), paint); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(std::regex_match((*it)[2].str(), std::regex("#[0-9A-Fa-f]{6}|none"))) << (*it)[0];
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so a slug such as
// pif-paf would not do.
INSTANTIATE_TEST_SUITE_P(Model, EveryGame, testing::ValuesIn(kAllGames),
                         [](const auto& info) { return GameUtils::GameName(info.param); });

// The order of the options counts too: Buraco and Tranca list the four-player one first.
TEST(ModelGameData, PlayerOptionsAPlayerWouldExpect) {
  EXPECT_EQ(Options(Load(Game::Truco)), (std::vector<std::string>{"2:S", "4:D", "6:T"}));
  EXPECT_EQ(Options(Load(Game::Buraco)), (std::vector<std::string>{"4:D", "2:S"}));
  EXPECT_EQ(Options(Load(Game::Tranca)), (std::vector<std::string>{"4:D", "2:S"}));
  EXPECT_EQ(Options(Load(Game::Sueca)), std::vector<std::string>{"4:D"});
  EXPECT_EQ(Options(Load(Game::Bridge)), std::vector<std::string>{"4:D"});
  EXPECT_EQ(Options(Load(Game::Outros)),
            (std::vector<std::string>{"2:S", "3:S", "4:SD", "5:S", "6:SDT", "7:S", "8:SD", "9:ST", "10:SD", "11:S",
                                      "12:SDT"}));
}

TEST(ModelGameData, ScoringSenseAndBounds) {
  for (Game game : {Game::Cacheta, Game::MauMau, Game::PifPaf}) EXPECT_TRUE(Load(game).VictoryByLowest());
  for (Game game : {Game::Truco, Game::Buraco, Game::Poker, Game::Sueca}) EXPECT_FALSE(Load(game).VictoryByLowest());
  for (Game game : {Game::Buraco, Game::Tranca, Game::Outros}) EXPECT_LT(Load(game).MinimumPoints(), 0);
  EXPECT_TRUE(Load(Game::Poker).HasInitialPoints());
  EXPECT_FALSE(Load(Game::Truco).HasInitialPoints());
  EXPECT_EQ(Load(Game::Truco).MaximumPoints(), 12);
  EXPECT_EQ(Load(Game::Sueca).MaximumPoints(), 120);
}

// Names must match exactly. "../games/Truco" would lead back to an existing file if it were simply
// joined into the path, yet it gives null as an unknown name does.
TEST(ModelGameData, MissingAssetIsNullAndLogged) {
  platform::LogCapture log;
  EXPECT_EQ(LoadGameData("Canastra"), std::nullopt);
  EXPECT_EQ(LoadGameData("../games/Truco"), std::nullopt);
  EXPECT_EQ(LoadGameData("truco").has_value(), false) << "display names are exact";
  EXPECT_TRUE(log.ContainsError("Game settings not found: games/Canastra.json"));
}

struct BadSettingsCase {
  std::string name;
  std::string from;
  std::string to;
};

class NotAGameData : public testing::TestWithParam<BadSettingsCase> {};

// Starts from the real Truco settings and replaces one piece of text. The checks on the way show
// that the original loads, that the piece was found and that the result is still valid JSON, so a
// null at the end comes from the changed content and not from a parse error.
TEST_P(NotAGameData, IsNull) {
  std::string text = *platform::Assets::ReadText("games/Truco.json");
  ASSERT_TRUE(GameData::FromJson(*platform::JsonValue::Parse(text)));
  const std::size_t at = text.find(GetParam().from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, GetParam().from.size(), GetParam().to);
  std::optional<platform::JsonValue> json = platform::JsonValue::Parse(text);
  ASSERT_TRUE(json) << text;
  EXPECT_EQ(GameData::FromJson(*json).has_value(), false) << text;
}

// NoFullGroup offers trios to 2 players, who cannot fill a group of three. NoPlayers gives
// _players an empty list and moves the old options under another key, which keeps the text
// parseable. MissingField renames the key for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Model, NotAGameData,
    testing::Values(BadSettingsCase{"OtherType", R"("type": "GameData")", R"("type": "GameState")"},
                    BadSettingsCase{"UnknownGame", R"("_game": "Truco")", R"("_game": "Canastra")"},
                    BadSettingsCase{"DisplayNameAsGame", R"("_game": "Truco")", R"("_game": "truco")"},
                    BadSettingsCase{"TextForNumber", R"("_maximumPoints": 12)", R"("_maximumPoints": "12")"},
                    BadSettingsCase{"BoundsReversed", R"("_maximumPoints": 12)", R"("_maximumPoints": -1)"},
                    BadSettingsCase{"MissingField", R"("_victoryByLowest": false)", R"("_victoryByLowestX": false)"},
                    BadSettingsCase{"NoGrouping", R"("_quantity": 2, "_single": true)", R"("_quantity": 2, "_single": false)"},
                    BadSettingsCase{"NoFullGroup", R"("_quantity": 6, "_single": false, "_doubles": false, "_trios": true)",
                                    R"("_quantity": 2, "_single": false, "_doubles": false, "_trios": true)"},
                    BadSettingsCase{"NoPlayers", R"("_players": [)", R"("_players": [], "_unused": [)"},
                    BadSettingsCase{"FractionInValues", R"("_bestOfValues": [1, 3, 5])", R"("_bestOfValues": [1.5])"}),
    [](const auto& info) { return info.param.name; });
