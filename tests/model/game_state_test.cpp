/*
 * Saves a game together with its initial value to a file in a temporary folder, loads it back, and
 * checks what happens when that file is absent, replaced, damaged or cut off by a kill. Most
 * checks compare the JSON text of the loaded game with that of the saved one, and the decision
 * rule is compared apart because the text leaves it out. The damaged saves run through one
 * parameterized test: loading gives no game, and the file is moved aside with its bytes unchanged
 * and an error logged. The last test kills a writer over and over and expects a whole game each
 * time.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/game_state.h"
#include "model/record_builders.h"
#include "platform/core/log.h"
#include "platform/data/binary_record.h"
#include "platform/data_test_support.h"

using namespace Vessora::Tallykeep::V2;
namespace fs = std::filesystem;

namespace {

// Builds a game set up for five matches with two of them played, so it is still under way. The
// argument makes games distinguishable: 1 gives first scores of 1 and 2 in the two matches, 2
// gives 2 and 3. The second score of each match is an extreme of int, and the second match has no
// time, so number range and absent values are exercised as well.
Gambling FiveMatchGame(int firstPoints) {
  Gambling gambling = model_test::NewGambling(Game::Poker, Type::Running, 5, TypePlayers::Doubles, 4);
  gambling.SetPlayers({{0, {"Zé", "Conceição"}}, {1, {"Ana", ""}}});
  // The smallest int is written as a subtraction because 2147483648 does not fit a 32-bit int
  // before the minus is applied.
  gambling.Matches().push_back(model_test::MatchOf({firstPoints, -2147483647 - 1}, "01:02:03"));
  gambling.Matches().push_back(model_test::MatchOf({firstPoints + 1, 2147483647}));
  return gambling;
}

class ModelSavedGame : public testing::Test {
 protected:
  fs::path File() const { return folder_ / "GameState.dat"; }
  std::vector<fs::path> AsideFiles() const { return data_test::AsideCopiesOf(File()); }

  // GoogleTest builds a new fixture object for each test, so no save or set-aside copy carries
  // over from one test to the next.
  data_test::TempFolder folder_;
};

// A well-formed record whose tag is "Gambling" rather than "GameState". It lets the
// AnotherRecordType case show that bytes which decode properly are still refused when they
// describe another type.
struct OtherRecord {
  static constexpr std::string_view kRecordType = "Gambling";
  Gambling _gambling;
  int _initialValue = 0;
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("_gambling", self._gambling);
    visit("_initialValue", self._initialValue);
  }
};

}  // namespace

TEST_F(ModelSavedGame, RoundTripKeepsEveryField) {
  const Gambling saved = FiveMatchGame(7);
  ASSERT_TRUE(SaveGameState(File(), saved, 1500));

  std::optional<GameState> state = LoadGameState(File());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->InitialValue(), 1500);
  EXPECT_EQ(state->CurrentGambling().ToString(), saved.ToString());
  // The second match was built without a time, which must come back as absent and not as an empty
  // text.
  EXPECT_EQ(state->CurrentGambling().Matches()[1]->Time(), std::nullopt);
  EXPECT_EQ(state->CurrentGambling().Players()[1], (std::vector<std::string>{"Ana", ""}));
  EXPECT_TRUE(fs::exists(File())) << "loading keeps the file";
}

TEST_F(ModelSavedGame, DecisionRuleIsKeptAndOldSavesAreDecidedByVictories) {
  Gambling target = FiveMatchGame(7);
  target.decision = {DecisionRule::Target, 3000};
  ASSERT_TRUE(SaveGameState(File(), target, 0));
  std::optional<GameState> state = LoadGameState(File());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->CurrentGambling().decision, target.decision);
  // Equal texts here mean that comparing ToString() could not notice a lost rule, hence the
  // separate check of the decision field.
  EXPECT_EQ(state->CurrentGambling().ToString(), target.ToString()) << "the JSON text has no rule";

  // A save written before the rule existed: the plain record, no decision field.
  data_test::WriteRaw(File(), platform::ToBinary(GameState(FiveMatchGame(2), 4)));
  state = LoadGameState(File());
  ASSERT_TRUE(state);
  // With no rule in the file the loaded game gets the default GameDecision, and the Target rule
  // saved a moment earlier leaves no trace.
  EXPECT_EQ(state->CurrentGambling().decision, GameDecision{});
  EXPECT_EQ(state->InitialValue(), 4);
}

TEST_F(ModelSavedGame, MissingFileIsNoGameAndNoError) {
  platform::LogCapture log;
  EXPECT_EQ(LoadGameState(File()), std::nullopt);
  // Deleting a save that is not there counts as success.
  EXPECT_TRUE(DeleteGameState(File()));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ModelSavedGame, DeleteRemovesTheSave) {
  ASSERT_TRUE(SaveGameState(File(), FiveMatchGame(1), 0));
  EXPECT_TRUE(DeleteGameState(File()));
  EXPECT_EQ(LoadGameState(File()), std::nullopt);
}

TEST_F(ModelSavedGame, SaveReplacesTheEarlierOne) {
  ASSERT_TRUE(SaveGameState(File(), FiveMatchGame(1), 10));
  ASSERT_TRUE(SaveGameState(File(), FiveMatchGame(2), 20));
  std::optional<GameState> state = LoadGameState(File());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->InitialValue(), 20);
  EXPECT_EQ(state->CurrentGambling().ToString(), FiveMatchGame(2).ToString());
}

// The bytes come from a function, so records are encoded inside the running test and not while the
// parameter list is put together.
struct DamagedCase {
  std::string name;
  std::function<std::string()> bytes;
};

class DamagedSave : public ModelSavedGame, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, IsNoGameKeptAsideAndLogged) {
  const std::string bytes = GetParam().bytes();
  data_test::WriteRaw(File(), bytes);
  // Capturing starts after the raw write, so the error found below comes from the load.
  platform::LogCapture log;

  EXPECT_EQ(LoadGameState(File()), std::nullopt);

  EXPECT_FALSE(fs::exists(File()));
  std::vector<fs::path> aside = AsideFiles();
  // Must stop the test on failure, since aside[0] is read next.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(data_test::ReadRaw(aside[0]), bytes) << "kept as it was";
  EXPECT_TRUE(log.ContainsError("Saved game"));
}

// Writes the slug field directly. SetGame takes a Game value, so it offers no way to name a game
// outside the catalogue.
Gambling WithSlug(std::string slug) {
  Gambling gambling = FiveMatchGame(1);
  gambling.game = std::move(slug);
  return gambling;
}

INSTANTIATE_TEST_SUITE_P(
    Model, DamagedSave,
    testing::Values(
        DamagedCase{"Empty", [] { return std::string(); }},
        DamagedCase{"Truncated",
                    [] {
                      std::string bytes = platform::ToBinary(GameState(FiveMatchGame(1), 3));
                      return bytes.substr(0, bytes.size() - 9);
                    }},
        DamagedCase{"RandomBytes",
                    [] {
                      // The fixed seed gives the same 300 bytes on every run, so a failure can be
                      // repeated.
                      std::mt19937 random(3);
                      std::string bytes(300, '\0');
                      for (char& byte : bytes) byte = static_cast<char>(random());
                      return bytes;
                    }},
        DamagedCase{"AnotherRecordType", [] { return platform::ToBinary(OtherRecord{FiveMatchGame(1), 3}); }},
        DamagedCase{"JsonText", [] { return FiveMatchGame(1).ToString(); }},
        DamagedCase{"UnknownGame", [] { return platform::ToBinary(GameState(WithSlug("canastra"), 0)); }},
        DamagedCase{"UnknownDecisionRule",
                    [] {
                      // The record is taken apart into JSON fields, given a rule name that does
                      // not exist, and encoded again under the right tag. The decision is then the
                      // one thing wrong with it.
                      auto fields = platform::RecordToJson(GameState(FiveMatchGame(1), 0));
                      fields["_decision"] = {{"rule", "majority"}, {"target", 0}};
                      return platform::EncodeTagged("GameState", fields);
                    }},
        DamagedCase{"TargetOfNoPoints",
                    [] {
                      auto fields = platform::RecordToJson(GameState(FiveMatchGame(1), 0));
                      // The rule name is known here, but a target of 0 points is refused.
                      fields["_decision"] = {{"rule", "target"}, {"target", 0}};
                      return platform::EncodeTagged("GameState", fields);
                    }},
        DamagedCase{"MissingField",
                    [] { return platform::EncodeTagged("GameState", {{"_initialValue", 3}}); }}),
    [](const auto& info) { return info.param.name; });

// Each game is paired with its own initial value, 1 with 1 and 2 with 2, so a file mixing parts of
// two saves would fail the last comparison.
TEST_F(ModelSavedGame, KilledWhileSavingLeavesTheOldOrTheNewGame) {
  const std::string older = FiveMatchGame(1).ToString();
  const std::string newer = FiveMatchGame(2).ToString();
  // A first complete save means that even a kill before the writer's first round leaves something
  // to load.
  ASSERT_TRUE(SaveGameState(File(), FiveMatchGame(1), 1));
  data_test::KillWhileWriting(
      25,
      [&] {
        // Even rounds write game 2 and odd rounds game 1, so round 0 already differs from the save
        // on disk. The loop has no exit of its own and ends when the process is killed.
        for (int round = 0;; ++round) SaveGameState(File(), FiveMatchGame(round % 2 ? 1 : 2), round % 2 ? 1 : 2);
      },
      [&] {
        std::optional<GameState> state = LoadGameState(File());
        ASSERT_TRUE(state) << "the save must stay readable";
        const std::string text = state->CurrentGambling().ToString();
        ASSERT_TRUE(text == older || text == newer);
        EXPECT_EQ(state->InitialValue(), text == older ? 1 : 2);
      });
  // Loading sets a damaged save aside, so an empty list confirms that no kill left one behind.
  EXPECT_TRUE(AsideFiles().empty());
}
