/*
 * Checks the figures drawn from the stored groups: totals for each card game, player and pair, and
 * the balance between two players. Each test plays a short series whose results can be counted by
 * hand and reads it back through Store().Groups(). Players are matched by name key, so the series
 * spell the same person in several ways.
 */
#include "history/statistics.h"

#include "history_fixtures.h"

using namespace history_test;

namespace {

class StatisticsTest : public StoreTest {
 protected:
  void Add(Game game, const std::vector<std::vector<std::string>>& groups, const std::vector<std::vector<int>>& matches) {
    // Each game ends a second after the one before, from 1001 on. Streaks and the last spelling of
    // a name depend on that order.
    ASSERT_TRUE(Store().Add(Finished(GameOf(game, groups, matches), ++clock)));
  }
  // The pointer leads into the list given, so that list must outlive it; an unknown key gives
  // null.
  const ParticipantStats* Find(const std::vector<ParticipantStats>& list, const std::string& key) {
    for (const auto& p : list)
      if (p.key == key) return &p;
    return nullptr;
  }
  int64_t clock = 1000;
};

}  // namespace

TEST_F(StatisticsTest, CountsPlayersPairsAndCardGamesWithAccentsTiesAndStreaks) {
  Add(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});                        // Zé wins
  Add(Game::Truco, {{"ZÉ"}, {"ana"}}, {{12, 5}, {0, 12}, {12, 1}});     // ZÉ wins
  Add(Game::Truco, {{"Ana"}, {"Ze"}}, {{4, 4}});                         // a tie: nobody
  Add(Game::Sueca, {{"Ana", "Zé"}, {"Bia", "Caio"}}, {{60, 60}, {80, 40}});  // Ana e Zé win
  Add(Game::Sueca, {{"zé", "ANA"}, {"Caio", "Bia"}}, {{30, 90}});       // Caio e Bia win

  Statistics stats = Statistics::Of(Store().Groups());
  ASSERT_EQ(stats.games.size(), 2u);
  EXPECT_EQ(stats.games[0].game, "truco");
  EXPECT_EQ(stats.games[0].games, 3);
  // Truco had 1 + 3 + 1 matches of one minute.
  EXPECT_EQ(stats.games[0].playedSeconds, 5 * 60);
  EXPECT_EQ(stats.games[1].games, 2);

  const struct {
    const char* key;
    const char* name;
    int games, victories, matches, points, streak;
    int64_t last;
  } players[] = {
      {"ze", "zé", 5, 3, 8, 12 + 24 + 4 + 140 + 30, 2, 1005},
      {"ana", "ANA", 5, 1, 8, 3 + 18 + 4 + 140 + 30, 1, 1005},
      {"bia", "Bia", 2, 1, 3, 100 + 90, 1, 1005},
  };
  // For Zé: 12, then 12 + 0 + 12 = 24, 4, 60 + 80 = 140 and 30, in 8 matches. Partners are each
  // credited with the whole points of their pair. His first two wins make the streak of 2, which
  // the tie ends, and the name shown is the spelling of the latest game.
  for (const auto& want : players) {
    SCOPED_TRACE(want.key);
    const ParticipantStats* got = Find(stats.players, want.key);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, want.name);
    EXPECT_EQ(got->games, want.games);
    EXPECT_EQ(got->victories, want.victories);
    EXPECT_EQ(got->matches, want.matches);
    EXPECT_EQ(got->points, want.points);
    EXPECT_EQ(got->longestStreak, want.streak);
    EXPECT_EQ(got->lastPlayed, want.last);
    EXPECT_DOUBLE_EQ(got->WinRate(), static_cast<double>(want.victories) / want.games);
    EXPECT_DOUBLE_EQ(got->AveragePointsPerMatch(), static_cast<double>(want.points) / want.matches);
  }
  EXPECT_EQ(stats.players.front().key, "ze");  // most victories first

  ASSERT_EQ(stats.teams.size(), 2u);
  // The key puts the partners in a fixed order, so "Ana, Zé" and "zé, ANA" are one pair, while the
  // name follows the latest game.
  const ParticipantStats* pair = Find(stats.teams, "ana+ze");
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->size, 2);
  EXPECT_EQ(pair->name, "zé e ANA");
  EXPECT_EQ(pair->games, 2);
  EXPECT_EQ(pair->victories, 1);

  Statistics sueca = Statistics::Of(Store().Groups(), std::string("sueca"));
  EXPECT_EQ(sueca.games.size(), 1u);
  EXPECT_EQ(Find(sueca.players, "ze")->games, 2);
}

TEST_F(StatisticsTest, HeadToHeadCountsOnlyGamesOnOppositeSides) {
  Add(Game::Truco, {{"Zé"}, {"Ana"}}, {{12, 3}});
  Add(Game::Truco, {{"Ana"}, {"ZÉ"}}, {{12, 3}});
  Add(Game::Truco, {{"Ana"}, {"Zé"}}, {{1, 1}});
  Add(Game::Truco, {{"Ana"}, {"Zé"}, {"Bia"}}, {{1, 1, 9}});
  Add(Game::Sueca, {{"Ana", "Zé"}, {"Bia", "Caio"}}, {{60, 10}});  // partners, not opponents
  Add(Game::Truco, {{"Bia"}, {"Caio"}}, {{12, 3}});
  HeadToHead duel = HeadToHeadOf(Store().Groups(), "ze", "ANA");
  EXPECT_EQ(duel.games, 4);
  EXPECT_EQ(duel.firstWins, 1);
  EXPECT_EQ(duel.secondWins, 1);
  // The tie, and the game of three that Bia won: both count as played against each other, but for
  // neither.
  EXPECT_EQ(duel.neither, 2);
  // Two spellings of one player make no duel.
  EXPECT_EQ(HeadToHeadOf(Store().Groups(), "Zé", "zé").games, 0);
}
