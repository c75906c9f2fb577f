#pragma once
// The cards of the "Statistics" screen, each stacked into a column that grows with them.
#include <string>
#include <vector>

#include "history/statistics.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace Vessora::Tallykeep::V2 {

// Games played and time played, in all and per card game.
void AddSummaryCard(platform::Object& column, const Statistics& stats);
// Wins of the players with most wins, as bars with their names beneath.
void AddWinsChart(platform::Object& column, const std::vector<ParticipantStats>& players);
// One line per player or team: games, victories, win rate, points per match, streak, last.
void AddTable(platform::Object& column, const std::string& title, const std::vector<ParticipantStats>& rows);
// Each group's running total of points over the matches of one game.
struct PointsLine {
  std::string name;
  std::vector<float> totals;
};
void AddPointsChart(platform::Object& column, const std::string& title, const std::vector<PointsLine>& lines);

struct HeadToHeadParts {
  platform::TextField* first;
  platform::TextField* second;
  platform::Label* result;
};
// Two names, a button and the outcome; the button's handler is the caller's.
HeadToHeadParts AddHeadToHeadCard(platform::Object& column, platform::Button*& compare);

// "3h 20min", "45min", "0min".
std::string PlayedTimeText(long long seconds);
// "Zé 3 x 1 Ana · 2 sem vencedor · 6 partidas".
std::string HeadToHeadText(const std::string& first, const std::string& second, const HeadToHead& duel);

}  // namespace Vessora::Tallykeep::V2
