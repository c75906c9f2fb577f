/*
 * Checks the text journal of a match in progress: when it may be read, what replaying its lines
 * yields, and the key that ties it to a game. A journal opens with a header made from the game key
 * and match number, and ReadJournal compares it with the header the caller expects. One bad line
 * makes the whole journal unreadable instead of being skipped.
 */
#include <gtest/gtest.h>

#include "model/match_journal.h"
#include "model/record_builders.h"

using namespace Vessora::Tallykeep::V2;

namespace {

const std::string kHeader = JournalHeader(0x1234abcdull, 3);

struct JournalCase {
  const char* name;
  std::string text;
  bool readable;
};

class Journals : public testing::TestWithParam<JournalCase> {};

TEST_P(Journals, AreReadOnlyWhenWholeAndOfThisMatch) {
  // The 2 is the number of groups, so groups 0 and 1 are valid and "P 2 5" is refused. In CutShort
  // the last line has no newline: "P 1 1" could be the start of a longer number, so it is not
  // believed.
  EXPECT_EQ(ReadJournal(GetParam().text, kHeader, 2).has_value(), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    Model, Journals,
    testing::Values(JournalCase{"JustTheHeader", kHeader, true},
                    JournalCase{"PointsClockChanges", kHeader + "P 0 5\nT 12\nC 0 0 5\nU\n", true},
                    JournalCase{"AnotherGame", JournalHeader(0x99ull, 3) + "P 0 5\n", false},
                    JournalCase{"AnotherMatch", JournalHeader(0x1234abcdull, 2) + "P 0 5\n", false},
                    JournalCase{"AnotherVersion", "TKJ 2 000000001234abcd 3\nP 0 5\n", false},
                    JournalCase{"CutShort", kHeader + "P 0 5\nP 1 1", false},
                    JournalCase{"UnknownLine", kHeader + "X 1\n", false},
                    JournalCase{"GroupOutOfRange", kHeader + "P 2 5\n", false},
                    JournalCase{"TrailingField", kHeader + "P 0 5 7\n", false},
                    JournalCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelJournal, ReplayKeepsTheLastPointsTheClockAndTheChangesNotUndone) {
  // Group 0 goes from 3 to 7 and group 1 from -2 to 0, while the clock ends at 9. The undo drops
  // the change {1, 0, -2} just before it, leaving two changes. The points of group 1 return to 0
  // through the points line written after the undo.
  const std::string text = kHeader + PointsLine(0, 3) + ClockLine(4) + ChangeLine({0, 0, 3}) + PointsLine(1, -2) +
                           ChangeLine({1, 0, -2}) + UndoLine() + PointsLine(1, 0) + ClockLine(9) + PointsLine(0, 7) +
                           ChangeLine({0, 3, 7});
  auto replay = ReadJournal(text, kHeader, 2);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->points, (std::map<int, int>{{0, 7}, {1, 0}}));
  EXPECT_EQ(replay->seconds, 9);
  EXPECT_EQ(replay->changes.All(), (std::vector<PointChanges::Change>{{0, 0, 3}, {0, 3, 7}}));
}

// The key must differ when the initial value, the number of matches or a score inside a match
// differs, so a journal kept for an earlier state of the game no longer fits.
TEST(ModelJournal, TheGameKeyFollowsTheConfirmedMatchesAndTheInitialValue) {
  Gambling game = model_test::NewGambling(Game::Truco, Type::BestOf, 3, TypePlayers::Single, 2);
  game.players = {"Ana", "Bia"};
  const auto empty = GameKey(game, 0);
  EXPECT_EQ(GameKey(game, 0), empty);
  EXPECT_NE(GameKey(game, 10), empty);
  game.Matches().push_back(model_test::MatchOf({1, 2}, "00:01:00"));
  const auto one = GameKey(game, 0);
  EXPECT_NE(one, empty);
  // Changes a score in place, leaving the match count as it was, so the new key can come from the
  // points alone.
  game.Matches()[0]->Scores()[0]->points = 5;
  EXPECT_NE(GameKey(game, 0), one);
}

}  // namespace
