/*
 * Builds the cards stacked in the statistics column and the short texts they show. Each card's
 * height is worked out up front, from its number of rows where that varies, and Card makes the
 * panel; the cells are then placed at fixed offsets from the card's top left. The charts and the
 * table add nothing for empty input, while the summary and head-to-head cards are added whatever
 * the figures. No state is kept between calls, so the cards stack in the order the functions are
 * called.
 */
#include "history_screens/statistics_sections.h"

#include <algorithm>
#include <cmath>

#include "history_screens/game_filter_bar.h"
#include "history_screens/history_list_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/chart.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kWidth = 688;  // the column inside the screen's margins
constexpr float kLine = 44;
constexpr size_t kChartBars = 6;
// Bounds a table card's height: forty rows give 140 + 40 * 44 = 1900.
constexpr size_t kTableRows = 40;

// The height is set before the rows exist and nothing here measures them later, so it must already
// count every row the caller will place.
Object& Card(Object& column, const std::string& name, const std::string& title, float height) {
  auto& card = kit::Panel(column, name, kit::Colors().surface);
  card.GetObject().Transform().SetSizeDelta({0, height});
  auto& heading = kit::Text(card.GetObject(), "Heading", title, kit::kHeading, kit::Colors().heading, HAlign::Left);
  heading.SetBold(true);
  heading.GetObject().Transform().StretchWidth(0, 18, 52, 24);
  return card.GetObject();
}

// With the pivot at the top left, `left` and `top` are plain offsets from the card's corner. Long
// text stays on one line and shrinks, down to 14, so it does not run into the next row. The label
// is returned for further styling, as the wins chart does with bold.
Label& Cell(Object& parent, const std::string& name, const std::string& text, float left, float width, float top,
            HAlign align, Color color = kit::Colors().text) {
  auto& label = kit::Text(parent, name, text, kit::kSmall, color, align);
  label.SetWrap(false);
  label.SetShrinkToFit(14);
  label.GetObject().Transform().Place({0, 0}, {left, top}, {width, kLine});
  label.GetObject().Transform().SetPivot({0, 0});
  return label;
}

// Takes a fraction, not a percentage: 0.666 becomes 66.6 and then "67%".
std::string Percent(double rate) { return std::to_string(static_cast<int>(std::lround(rate * 100))) + "%"; }

// Rounds to whole tenths before splitting them, so a carry reaches the whole part: 9.96 becomes
// 100 tenths and reads "10,0", not "9,10".
std::string OneDecimal(double value) {
  const long long tenths = std::llround(value * 10);
  return std::to_string(tenths / 10) + "," + std::to_string(std::llabs(tenths % 10));
}

}  // namespace

// Leftover seconds are dropped, not rounded: 3599 s reads "59min". Hours do not roll over into
// days, so 90000 s reads "25h 0min".
std::string PlayedTimeText(long long seconds) {
  const long long minutes = seconds / 60;
  if (minutes < 60) return std::to_string(minutes) + "min";
  return std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "min";
}

std::string HeadToHeadText(const std::string& first, const std::string& second, const HeadToHead& duel) {
  if (duel.games == 0) return "Nenhuma partida de " + first + " contra " + second + ".";
  std::string text = first + " " + std::to_string(duel.firstWins) + " x " + std::to_string(duel.secondWins) + " " + second;
  // The part about games without a winner appears only when there are some; the total at the end
  // is there either way.
  if (duel.neither) text += " · " + std::to_string(duel.neither) + " sem vencedor";
  return text + " · " + std::to_string(duel.games) + (duel.games == 1 ? " partida" : " partidas");
}

void AddSummaryCard(Object& column, const Statistics& stats) {
  int games = 0;
  long long seconds = 0;
  for (const auto& game : stats.games) games += game.games, seconds += game.playedSeconds;
  // Rows start at 124, which leaves 16 under the last one: three games give 140 + 132 = 272, and
  // the rows end at 256.
  const float height = 140 + kLine * static_cast<float>(stats.games.size());
  Object& card = Card(column, "Summary", std::to_string(games) + (games == 1 ? " partida" : " partidas"), height);
  Cell(card, "Time", PlayedTimeText(seconds) + " de jogo", 24, kWidth - 48, 76, HAlign::Left, kit::Colors().secondaryText);
  float top = 124;
  for (const auto& game : stats.games) {
    Cell(card, "Game " + game.game, GameDisplayName(game.game), 24, 300, top, HAlign::Left);
    // The three columns span 24 to 324, 330 to 500 and 510 to 664, the last ending 24 short of the
    // card's 688.
    Cell(card, "Games " + game.game, std::to_string(game.games) + (game.games == 1 ? " partida" : " partidas"), 330, 170,
         top, HAlign::Right);
    Cell(card, "Time " + game.game, PlayedTimeText(game.playedSeconds), 510, 154, top, HAlign::Right, kit::Colors().secondaryText);
    top += kLine;
  }
}

// Takes the first six players in the order given, without sorting, so the caller must pass them
// with the most victories first.
void AddWinsChart(Object& column, const std::vector<ParticipantStats>& players) {
  if (players.empty()) return;
  Object& card = Card(column, "WinsChart", "Vitórias por jogador", 420);
  const size_t count = std::min(players.size(), kChartBars);
  Object& bars = card.AddChild("Bars");
  bars.Transform().Place({0, 0}, {24, 130}, {kWidth - 48, 200});
  bars.Transform().SetPivot({0, 0});
  std::vector<float> wins;
  for (size_t i = 0; i < count; ++i) wins.push_back(static_cast<float>(players[i].victories));
  BuildBarChart(bars, wins, kit::Colors().highlight);
  // The 640 of usable width is shared by the bars actually shown: four players get 160 each, six
  // about 107.
  const float slot = (kWidth - 48) / static_cast<float>(count);
  // At least 1, so that the division below holds when nobody has won yet. The maximum can be read
  // because the list is not empty here.
  const float most = std::max(1.0f, *std::max_element(wins.begin(), wins.end()));
  for (size_t i = 0; i < count; ++i) {
    const float left = 24 + slot * static_cast<float>(i);
    // The count sits one line above its bar's top: the best player's at 130 - 44 = 86, one with
    // half as many wins at 186. This lines up only while the chart scales its tallest bar to the
    // full 200.
    Cell(card, "Wins " + players[i].name, std::to_string(players[i].victories), left, slot,
         130 + 200 * (1 - wins[i] / most) - kLine, HAlign::Center, kit::Colors().heading)
        .SetBold(true);
    Cell(card, "Name " + players[i].name, players[i].name, left, slot, 340, HAlign::Center);
  }
}

// Rows appear in the order given and those past the fortieth are left out. The title is also the
// card object's name.
void AddTable(Object& column, const std::string& title, const std::vector<ParticipantStats>& rows) {
  if (rows.empty()) return;
  const size_t shown = std::min(rows.size(), kTableRows);
  Object& card = Card(column, title, title, 140 + kLine * static_cast<float>(shown));
  struct Column {
    const char* caption;
    float left, width;
  };
  // Captions and positions are paired by index with `values` below, so a column added, moved or
  // removed here needs the same change there.
  const Column columns[] = {{"Nome", 24, 190}, {"J", 214, 56},     {"V", 270, 56},       {"%", 322, 76},
                            {"Pts/p", 404, 82}, {"Seq.", 486, 60}, {"Última", 546, 130}};
  for (const auto& c : columns) Cell(card, std::string("Head ") + c.caption, c.caption, c.left, c.width, 76, HAlign::Left, kit::Colors().secondaryText);
  float top = 124;
  for (size_t i = 0; i < shown; ++i) {
    const ParticipantStats& p = rows[i];
    // One text per entry of `columns`, in the same order. The date is cut to its first ten
    // characters to fit its column; a shorter text passes whole.
    const std::string values[] = {p.name,
                                  std::to_string(p.games),
                                  std::to_string(p.victories),
                                  Percent(p.WinRate()),
                                  OneDecimal(p.AveragePointsPerMatch()),
                                  std::to_string(p.longestStreak),
                                  LocalDateText(p.lastPlayed).substr(0, 10)};
    for (size_t c = 0; c < std::size(columns); ++c)
      Cell(card, std::string(columns[c].caption) + " " + p.key, values[c], columns[c].left, columns[c].width, top,
           HAlign::Left, c == 0 ? kit::Colors().heading : kit::Colors().text);
    top += kLine;
  }
}

void AddPointsChart(Object& column, const std::string& title, const std::vector<PointsLine>& lines) {
  // Only the first line is checked for totals, so a later line may still be empty; the legend
  // allows for that.
  if (lines.empty() || lines.front().totals.size() < 1) return;
  Object& card = Card(column, "PointsChart", title, 470 + kLine * static_cast<float>(lines.size()));
  Cell(card, "Caption", "Pontos somados a cada partida", 24, kWidth - 48, 70, HAlign::Left, kit::Colors().secondaryText);
  Object& area = card.AddChild("Lines");
  const Vec2 size{kWidth - 48, 300};
  area.Transform().Place({0, 0}, {24, 124}, size);
  area.Transform().SetPivot({0, 0});
  std::vector<ChartSeries> series;
  // Colours repeat once there are more lines than the palette holds. The legend's swatches use the
  // same index expression, and both must change together or the legend would name the wrong line.
  for (size_t i = 0; i < lines.size(); ++i) series.push_back({lines[i].totals, kit::Colors().series[i % kit::Colors().series.size()]});
  BuildLineChart(area, size, series, 8);
  float top = 440;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto& swatch = kit::Panel(card, "Swatch", kit::Colors().series[i % kit::Colors().series.size()], 10);
    // 12 above and 20 high leaves 12 below, which centres the swatch in the 44 high row.
    swatch.GetObject().Transform().Place({0, 0}, {24, top + 12}, {20, 20});
    swatch.GetObject().Transform().SetPivot({0, 0});
    // The totals are running sums, so the last one is the group's final score. A line without
    // matches shows 0, since back() on an empty vector is undefined.
    const int total = lines[i].totals.empty() ? 0 : static_cast<int>(lines[i].totals.back());
    Cell(card, "Legend " + lines[i].name, lines[i].name + ": " + std::to_string(total), 56, kWidth - 80, top, HAlign::Left);
    top += kLine;
  }
}

// Hands back pointers to parts of this card, so the caller must not use them once the card is
// gone. The button comes through `compare` and does nothing until the caller gives it a handler.
HeadToHeadParts AddHeadToHeadCard(Object& column, Button*& compare) {
  Object& card = Card(column, "HeadToHead", "Confronto direto", 360);
  auto& first = kit::Field(card, "First", "Nome");
  first.GetObject().Transform().Place({0, 0}, {24, 84}, {300, kit::kTouchTarget});
  first.GetObject().Transform().SetPivot({0, 0});
  auto& second = kit::Field(card, "Second", "Nome");
  second.GetObject().Transform().Place({0, 0}, {364, 84}, {300, kit::kTouchTarget});
  second.GetObject().Transform().SetPivot({0, 0});
  // On the white card the fields' boxes take the paper colour, so they show.
  for (TextField* field : {&first, &second}) field->GetObject().GetComponent<Image>()->SetColor(kit::Colors().background);
  // Fills the gap between the fields, from 24 + 300 = 324 to 364.
  Cell(card, "Versus", "x", 324, 40, 110, HAlign::Center, kit::Colors().secondaryText);
  auto& button = kit::TextButton(card, "Comparar", "COMPARAR", kit::ButtonStyle::Secondary);
  button.GetObject().Transform().Place({0, 0}, {24, 196}, {240, kit::kTouchTarget});
  button.GetObject().Transform().SetPivot({0, 0});
  compare = &button;
  // Starts without text; the caller writes the outcome through the returned pointer.
  auto& result = kit::Text(card, "Result", "", kit::kSmall, kit::Colors().text, HAlign::Left);
  result.GetObject().Transform().StretchWidth(0, 296, 56, 24);
  return {&first, &second, &result};
}

}  // namespace Vessora::Tallykeep::V2
