/*
 * Pins the rules of the Gambling record: its JSON text, the reading of enum texts, the joining of
 * partners' names, the counting of wins and the moment a game ends. Most tests fill a record and
 * then query it. Match finds the scores tied for best, Gambling counts wins per group, and a
 * best-of ending depends on the wins, so a match without scores raises an error at each of these
 * levels. Scores are shared objects, so a change made through one pointer shows in the record.
 */
#include <gtest/gtest.h>

#include "model/errors.h"
#include "model/gambling.h"
#include "model/record_builders.h"

using namespace Vessora::Tallykeep::V2;
using model_test::MatchOf;

namespace {

using PointsTable = std::vector<std::vector<int>>;  // one row per match, one column per group

// Uses single players, so the player count equals the number of groups. Rows are not checked
// against it: a test can pass more scores than groups, or an empty row for a match without scores.
Gambling Record(Type type, int numMatches, int groups, const PointsTable& matches) {
  Gambling gambling = model_test::NewGambling(Game::Truco, type, numMatches, TypePlayers::Single, groups);
  for (int group = 0; group < groups; ++group) gambling.players.push_back("P" + std::to_string(group));
  for (const auto& points : matches) gambling.Matches().push_back(MatchOf(points));
  return gambling;
}

std::vector<int> PlayersOf(const ScoreList& scores) {
  std::vector<int> players;
  for (const auto& score : scores) players.push_back(score->Player());
  return players;
}

}  // namespace

// Compares the whole text, so key order, the lack of spaces between tokens and the " e " between
// partners are part of the format.
TEST(ModelGambling, SampleRecordWritesTheExactJsonText) {
  Gambling gambling = model_test::NewGambling(Game::Truco, Type::BestOf, 3, TypePlayers::Doubles, 4);
  gambling.SetPlayers({{0, {"Ana", "Bia"}}, {1, {"Caio", "Duda"}}});
  gambling.Matches().push_back(MatchOf({12, 7}, "00:07:45"));
  gambling.Matches().push_back(MatchOf({9, 12}, "00:03:02"));

  EXPECT_EQ(gambling.ToString(),
            R"({"game":"truco","type":"bestof","num_matches":3,"type_players":"doubles","num_players":4,)"
            R"("players":["Ana e Bia","Caio e Duda"],"matches":[{"time":"00:07:45","scores":[{"player":0,"points":12},)"
            R"({"player":1,"points":7}]},{"time":"00:03:02","scores":[{"player":0,"points":9},{"player":1,"points":12}]}]})");
  EXPECT_EQ(gambling.Matches()[0]->ToString(), R"({"time":"00:07:45","scores":[{"player":0,"points":12},{"player":1,"points":7}]})");
  EXPECT_EQ(gambling.Matches()[0]->Scores()[1]->ToString(), R"({"player":1,"points":7})");
}

TEST(ModelGambling, NewRecordHasNullTextsAndNoMatches) {
  EXPECT_EQ(Gambling{}.ToString(),
            R"({"game":null,"type":null,"num_matches":0,"type_players":null,"num_players":0,"players":[],"matches":[]})");
  EXPECT_EQ(Match{}.ToString(), R"({"time":null,"scores":[]})");
}

TEST(ModelGambling, NamesOutsideAsciiAreWrittenAsTheyAre) {
  Gambling gambling;
  gambling.players = {"João e Conceição"};
  EXPECT_NE(gambling.ToString().find(R"("players":["João e Conceição"])"), std::string::npos);
}

struct EnumTextCase {
  std::optional<std::string> text;
  std::optional<Type> type;
};

class TypeText : public testing::TestWithParam<EnumTextCase> {};

TEST_P(TypeText, ReadsIgnoringCase) {
  Gambling gambling;
  gambling.type = GetParam().text;
  if (GetParam().type) {
    EXPECT_EQ(gambling.Type(), *GetParam().type);
  } else {
    EXPECT_THROW(gambling.Type(), ArgumentError);
  }
}

// Case is ignored but the letters must match: "best of" with a space fails, as do empty and unset
// texts. "1" must fail too, so a number does not pass for an enumerator.
INSTANTIATE_TEST_SUITE_P(Model, TypeText,
                         testing::Values(EnumTextCase{"bestof", Type::BestOf}, EnumTextCase{"BestOf", Type::BestOf},
                                         EnumTextCase{"BESTOF", Type::BestOf}, EnumTextCase{"RUNNING", Type::Running},
                                         EnumTextCase{"running", Type::Running}, EnumTextCase{"best of", std::nullopt},
                                         EnumTextCase{"", std::nullopt}, EnumTextCase{std::nullopt, std::nullopt},
                                         EnumTextCase{"1", std::nullopt}));

TEST(ModelGambling, EnumerationsAreStoredInLowerCase) {
  Gambling gambling;
  gambling.SetType(Type::BestOf);
  gambling.SetTypePlayers(TypePlayers::Trios);
  gambling.SetGame(Game::PifPaf);
  EXPECT_EQ(gambling.type, "bestof");
  EXPECT_EQ(gambling.type_players, "trios");
  EXPECT_EQ(gambling.game, "pif-paf");
  gambling.type_players = "DOUBLES";
  EXPECT_EQ(gambling.TypePlayers(), TypePlayers::Doubles);
  gambling.type_players = "pairs";
  EXPECT_THROW(gambling.TypePlayers(), ArgumentError);
  // The game text, unlike type and type_players, is matched with its case, so "Truco" is refused
  // although it differs from the written "truco" only in one letter. The error type differs as
  // well.
  gambling.game = "Truco";
  EXPECT_THROW(gambling.Game(), NotSupportedError);
}

struct PlayersCase {
  std::string stored;
  std::vector<std::string> names;
};

class PlayersText : public testing::TestWithParam<PlayersCase> {};

// Splits the stored text next to a plain pair, then writes the names back. The text must return
// unchanged, so the split may not trim names or drop empty ones.
TEST_P(PlayersText, SplitsAndJoinsAtTheSeparator) {
  Gambling gambling;
  gambling.players = {"Caio e Duda", GetParam().stored};
  PlayersMap players = gambling.Players();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0], (std::vector<std::string>{"Caio", "Duda"}));
  EXPECT_EQ(players[1], GetParam().names);

  gambling.SetPlayers(players);
  EXPECT_EQ(gambling.players, (std::vector<std::string>{"Caio e Duda", GetParam().stored}));
}

// The separator is a lower-case e with one space on each side. "Ana E Bia" and "Irene" therefore
// stay whole, "Ana e " gives an empty second name, and extra spaces stay with the names.
INSTANTIATE_TEST_SUITE_P(Model, PlayersText,
                         testing::Values(PlayersCase{"Ana e Bia", {"Ana", "Bia"}},
                                         PlayersCase{"Maria e Rosa", {"Maria", "Rosa"}},
                                         PlayersCase{"Ana E Bia", {"Ana E Bia"}}, PlayersCase{"Ana e ", {"Ana", ""}},
                                         PlayersCase{" e ", {"", ""}}, PlayersCase{"", {""}},
                                         PlayersCase{"Ana e Bia e Caio", {"Ana", "Bia", "Caio"}},
                                         PlayersCase{"Irene", {"Irene"}}, PlayersCase{"Ana  e  Bia", {"Ana ", " Bia"}}));

TEST(ModelGambling, PlayersMapIsACopy) {
  Gambling gambling;
  gambling.players = {"Ana e Bia"};
  gambling.Players()[0][0] = "Changed";
  EXPECT_EQ(gambling.players[0], "Ana e Bia");
}

TEST(ModelGambling, WritingPlayersNeedsEveryKeyFromZero) {
  Gambling gambling;
  gambling.players = {"kept"};
  // Keys must run from 0 without a gap: the first map lacks 0, the second lacks 1. Both must fail
  // without touching the stored list, so no partial write may remain.
  EXPECT_THROW(gambling.SetPlayers({{1, {"Ana"}}, {2, {"Bia"}}}), KeyNotFoundError);
  EXPECT_THROW(gambling.SetPlayers({{0, {"Ana"}}, {2, {"Bia"}}}), KeyNotFoundError);
  EXPECT_EQ(gambling.players, std::vector<std::string>{"kept"});
  gambling.SetPlayers({});
  EXPECT_TRUE(gambling.players.empty());
}

TEST(ModelGambling, WinnersAreEveryScoreTiedAtTheBestPoints) {
  std::shared_ptr<Match> match = MatchOf({5, -3, 5, -3, 0});
  EXPECT_EQ(PlayersOf(match->FindHighestScore()), (std::vector<int>{0, 2}));
  EXPECT_EQ(PlayersOf(match->FindLowestScore()), (std::vector<int>{1, 3}));
  EXPECT_EQ(match->FindHighestScore()[1], match->Scores()[2]) << "the same Score object";
  // With an extreme int as the only score, a search that starts from that same bound and compares
  // strictly would find nothing. The smallest is written as a difference because 2147483648 does
  // not fit a 32-bit int.
  EXPECT_EQ(PlayersOf(MatchOf({-2147483647 - 1})->FindHighestScore()), std::vector<int>{0});
  EXPECT_EQ(PlayersOf(MatchOf({2147483647})->FindLowestScore()), std::vector<int>{0});
}

struct VictoryCase {
  std::string name;
  int groups;
  PointsTable matches;
  // Wins per group. A tie gives one to each tied group, so the counts can add up to more than the
  // matches played.
  VictoryCounts highest;
  VictoryCounts lowest;
};

class Victories : public testing::TestWithParam<VictoryCase> {};

TEST_P(Victories, CountEveryWinOfEveryGroup) {
  Gambling gambling = Record(Type::Running, 9, GetParam().groups, GetParam().matches);
  EXPECT_EQ(gambling.FindHighest(), GetParam().highest);
  EXPECT_EQ(gambling.FindLowest(), GetParam().lowest);
}

// In AllTied, {4, 4} gives both groups a win by highest and by lowest; {1, 0} then adds a highest
// for group 0 and a lowest for group 1. Groups without a win still appear with 0. With one known
// group, the 9 of player 1 still beats the 1, so group 0 gets no win by highest and player 1 adds
// no key.
INSTANTIATE_TEST_SUITE_P(
    Model, Victories,
    testing::Values(VictoryCase{"NoMatches", 3, {}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
                    VictoryCase{"AllTied", 2, {{4, 4}, {1, 0}}, {{0, 2}, {1, 1}}, {{0, 1}, {1, 2}}},
                    VictoryCase{"NegativeBeatsZeroByLowest", 2, {{0, -10}}, {{0, 1}, {1, 0}}, {{0, 0}, {1, 1}}},
                    VictoryCase{"ThreeGroupsTwoTie", 3, {{7, 7, 1}, {1, 2, 3}}, {{0, 1}, {1, 1}, {2, 1}},
                                {{0, 1}, {1, 0}, {2, 1}}},
                    VictoryCase{"ScoreOfAnUnknownGroupIsIgnored", 1, {{1, 9}}, {{0, 0}}, {{0, 1}}}),
    [](const auto& info) { return info.param.name; });

struct EndCase {
  std::string name;
  Type type;
  int numMatches;
  PointsTable matches;
  bool byLowest;
  bool ending;
};

class GameEnding : public testing::TestWithParam<EndCase> {};

TEST_P(GameEnding, FollowsTheGameType) {
  const EndCase& c = GetParam();
  EXPECT_EQ(Record(c.type, c.numMatches, 2, c.matches).IsGameEnding(c.byLowest), c.ending);
}

// A running game ends when the match count equals numMatches, so four of three is no ending, and
// scores are not read. A best-of game needs 1 win for 1 or 2 matches, 2 for 3 and 3 for 5. In the
// split-then-tie case, 5-5 gives each group its second win, which ends the game with the groups
// level.
INSTANTIATE_TEST_SUITE_P(
    Model, GameEnding,
    testing::Values(EndCase{"RunningOneOfThree", Type::Running, 3, {{1, 0}}, false, false},
                    EndCase{"RunningTwoOfThree", Type::Running, 3, {{1, 0}, {1, 0}}, false, false},
                    EndCase{"RunningThreeOfThree", Type::Running, 3, {{1, 0}, {1, 0}, {0, 1}}, false, true},
                    EndCase{"RunningPastTheCount", Type::Running, 3, {{1, 0}, {1, 0}, {0, 1}, {0, 1}}, false, false},
                    EndCase{"RunningIgnoresScores", Type::Running, 1, {{}}, false, true},
                    EndCase{"BestOfThreeSplitThenTie", Type::BestOf, 3, {{1, 0}, {0, 1}, {5, 5}}, false, true},
                    EndCase{"BestOfThreeSplit", Type::BestOf, 3, {{1, 0}, {0, 1}}, false, false},
                    EndCase{"BestOfThreeTwoStraight", Type::BestOf, 3, {{1, 0}, {1, 0}}, false, true},
                    EndCase{"BestOfThreeOneWin", Type::BestOf, 3, {{1, 0}}, false, false},
                    EndCase{"BestOfOne", Type::BestOf, 1, {{0, 1}}, false, true},
                    EndCase{"BestOfTwo", Type::BestOf, 2, {{0, 1}}, false, true},
                    EndCase{"BestOfFiveNeedsThree", Type::BestOf, 5, {{1, 0}, {1, 0}, {0, 1}, {0, 1}}, false, false},
                    EndCase{"BestOfFiveThirdWin", Type::BestOf, 5, {{1, 0}, {1, 0}, {0, 1}, {1, 0}}, false, true},
                    EndCase{"BestOfTiedGroupsReachItTogether", Type::BestOf, 3, {{1, 1}, {1, 1}}, false, true},
                    EndCase{"BestOfByLowest", Type::BestOf, 3, {{-5, 0}, {-1, 0}}, true, true},
                    EndCase{"BestOfByLowestSplit", Type::BestOf, 3, {{-5, 0}, {3, 0}}, true, false},
                    EndCase{"BestOfNoMatches", Type::BestOf, 3, {}, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(ModelGambling, BestOfCountsPastTheThresholdDoNotEndTheGame) {
  // Three ties give each group 3 wins where 2 end a best of three. The count must equal the
  // threshold, so the ending shows right after the deciding match and has to be asked for then.
  Gambling gambling = Record(Type::BestOf, 3, 2, {{1, 1}, {1, 1}, {1, 1}});
  EXPECT_FALSE(gambling.IsGameEnding(false));
}

TEST(ModelGambling, MatchesWithoutScoresRaiseEmptyScores) {
  Match empty;
  // Both queries share a signature, so one loop over member pointers covers them. The catch is
  // there to check the message as well as the type.
  for (auto query : {&Match::FindHighestScore, &Match::FindLowestScore}) {
    try {
      (empty.*query)();
      ADD_FAILURE() << "no error";
    } catch (const InvalidOperationError& error) {
      EXPECT_STREQ(error.what(), "Empty scores");
    }
  }
  // One match without scores makes the counts throw for the whole record, though the first match
  // has a winner.
  Gambling gambling = Record(Type::BestOf, 3, 2, {{1, 0}, {}});
  EXPECT_THROW(gambling.FindHighest(), InvalidOperationError);
  EXPECT_THROW(gambling.FindLowest(), InvalidOperationError);
  EXPECT_THROW(gambling.IsGameEnding(false), InvalidOperationError);
}

TEST(ModelGambling, LastMatchScoresAreTheSameObjectsInANewList) {
  EXPECT_EQ(Gambling{}.GetLastMatchScores(), std::nullopt);

  Gambling gambling = Record(Type::Running, 3, 3, {{1, 2, 3}, {4, 5, 6}});
  std::optional<ScoreList> last = gambling.GetLastMatchScores();
  ASSERT_TRUE(last);
  ASSERT_EQ(last->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*last)[i], gambling.Matches()[1]->Scores()[i]);

  (*last)[0]->SetPoints(40);
  // The list belongs to the caller, so this leaves the match with its 3 scores, while the 40 set
  // above reaches it through the shared Score.
  last->pop_back();
  EXPECT_EQ(gambling.Matches()[1]->Scores()[0]->Points(), 40);
  EXPECT_EQ(gambling.Matches()[1]->Scores().size(), 3u);
}

TEST(ModelGambling, ScoresCompareByGroupOnly) {
  EXPECT_LT((Score{0, 50}.CompareTo(Score{1, 0})), 0);
  EXPECT_GT((Score{2, 0}.CompareTo(Score{1, 50})), 0);
  EXPECT_EQ((Score{1, 3}.CompareTo(Score{1, 9})), 0);
}
