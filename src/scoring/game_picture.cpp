/*
 * Turns a game into a GamePicture, plain data from which the picture, the shared text and the file
 * name are all made, so that they agree. DescribeGame fills it from the record; BuildGamePicture
 * lays out the icon, title, winner band and score sheet as scene objects. The sheet's size comes
 * from SizeOf, which is used both to centre the composition and to place the rows, so a change to
 * the sheet's lines must be made there too.
 */
#include "scoring/game_picture.h"

#include <algorithm>

#include "history/game_result.h"
#include "model/game_data.h"
#include "model/game_utils.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// The winner band ends at 224 + 200 = 424, so the sheet starts 26 below it. Moving either one
// means checking the other.
constexpr float kSheetTop = 450;
constexpr float kInset = 16;
constexpr float kNameRow = 80;
// Rows grow to fill the picture when there are few of them.
constexpr float kRowMin = 58;
constexpr float kRowMax = 88;
constexpr float kBottom = 1190;
// Holds the match numbers and the footer captions; the groups share the width that is left.
constexpr float kFirstColumn = 96;
// The winner's column: the highlight, seen through.
Color WinnerColumn() {
  Color colour = kit::Colors().highlight;
  colour.a = 110;
  return colour;
}

std::vector<long long> Scores(const GamePicture& picture) {
  if (picture.byPoints) return picture.table.totals;
  // Copies the victories into long long, so that callers treat both kinds of score alike.
  return {picture.table.victories.begin(), picture.table.victories.end()};
}

Label& Cell(Object& parent, const std::string& name, const std::string& text, float x, float y, float width,
            float height, Color color, bool bold = false) {
  auto& label = kit::Text(parent, name, text, kit::kSmall + 4, color);
  label.SetBold(bold);
  label.SetShrinkToFit(14);
  label.GetObject().Transform().Place({0, 0}, {x, y}, {width, height});
  return label;
}

// `rows` counts the lines between the names and the footer, the note about earlier matches
// included; `row` is the height of one line.
struct SheetSize {
  int rows;
  int footerLines;
  float row;
  float Height() const { return 2 * kInset + kNameRow + float(rows + footerLines) * row; }
};

SheetSize SizeOf(const GamePicture& picture) {
  // The victories line is always there and the totals line is optional, so there is at least one
  // footer line and the division below never has a zero divisor, even for a game without matches.
  SheetSize size{std::min<int>(int(picture.table.rows.size()), kPictureRows), picture.table.showTotals || picture.byPoints ? 2 : 1, 0};
  // The lines share 1190 - 450 - 32 - 80 = 628. Five rows and one footer line would get 104.7 each
  // and are held to 88; from eleven lines on the share falls below 58 and is raised to it, so the
  // sheet's height then grows with its lines.
  size.row = std::clamp((kBottom - kSheetTop - 2 * kInset - kNameRow) / float(size.rows + size.footerLines), kRowMin, kRowMax);
  return size;
}

void BuildSheet(Object& root, const GamePicture& picture) {
  const SheetTable& table = picture.table;
  const SheetSize size = SizeOf(picture);
  // At least 1, as the column width is divided by it.
  const int groups = std::max<int>(1, int(table.groups.size()));
  const int rows = size.rows;
  const float kRow = size.row;
  const bool cut = int(table.rows.size()) > kPictureRows;
  const bool totals = size.footerLines == 2;
  const float width = kDesignWidth - 2 * kit::kMargin;
  const float height = size.Height();
  auto& card = kit::Panel(root, "PictureSheet", kit::Colors().surface);
  card.GetObject().Transform().StretchWidth(0, kSheetTop, height, kit::kMargin);
  Object& sheet = card.GetObject();
  const float column = (width - 2 * kInset - kFirstColumn) / float(groups);
  auto columnX = [column](int group) { return kInset + kFirstColumn + float(group) * column; };

  // The bands and the names strip are added before the cells so that the text lies over them. The
  // size check allows for a winners list shorter than the groups.
  for (int g = 0; g < groups; ++g)
    if (g < int(picture.winners.size()) && picture.winners[g]) {
      auto& band = kit::Panel(sheet, "WinnerColumn" + std::to_string(g), WinnerColumn(), 14);
      band.GetObject().Transform().Place({0, 0}, {columnX(g), kInset}, {column, height - 2 * kInset - 4});
    }
  auto& names = kit::Panel(sheet, "Names", kit::Colors().divider, 14);
  names.GetObject().Transform().StretchWidth(0, kInset, kNameRow - 8, kInset);
  names.SetAlpha(0.6f);
  for (int g = 0; g < int(table.groups.size()); ++g)
    Cell(sheet, "Group" + std::to_string(g), table.groups[g], columnX(g) + 4, kInset, column - 8, kNameRow - 8, kit::Colors().heading,
         true)
        .SetWrap(true);

  // The top of the next line, moved on in turn by the note, the rows and the footer.
  float y = kInset + kNameRow;
  // When the table is cut, the note takes one of the lines. If 12 lines were allowed and there
  // were 15 matches, `first` would be 15 - 12 + 1 = 4: the note stands for 4 matches and the last
  // 11 follow, 12 lines in all.
  const int first = int(table.rows.size()) - rows + (cut ? 1 : 0);
  if (cut) {
    Cell(sheet, "Earlier", "… " + std::to_string(first) + " partidas antes", kInset, y, width - 2 * kInset, kRow,
         kit::Colors().secondaryText);
    y += kRow;
  }
  for (int r = first; r < int(table.rows.size()); ++r, y += kRow) {
    const SheetRow& row = table.rows[r];
    Cell(sheet, "Number" + std::to_string(r), std::to_string(row.number), kInset, y, kFirstColumn, kRow, kit::Colors().secondaryText);
    for (int g = 0; g < int(row.points.size()); ++g) {
      // Marks the winner of this one match, while the bands mark the winners of the game.
      const bool won = g < int(row.winners.size()) && row.winners[g];
      Cell(sheet, "Points" + std::to_string(r) + "_" + std::to_string(g), std::to_string(row.points[g]), columnX(g), y,
           column, kRow, won ? kit::Colors().accentText : kit::Colors().text, won);
    }
  }
  // Captures `y` by reference and moves it on, so the order of the calls below is the order of the
  // lines on the picture.
  auto footer = [&](const std::string& name, const std::string& caption, const std::vector<long long>& values) {
    auto& line = kit::Panel(sheet, name, kit::Colors().strong, 14);
    line.GetObject().Transform().StretchWidth(0, y + 4, kRow - 8, kInset);
    Cell(sheet, name + "Caption", caption, kInset, y, kFirstColumn, kRow, kit::Colors().onStrong, true);
    for (int g = 0; g < int(values.size()); ++g)
      Cell(sheet, name + std::to_string(g), std::to_string(values[g]), columnX(g), y, column, kRow, kit::Colors().highlight, true);
    y += kRow;
  };
  // Must agree with the number of footer lines in SizeOf, which has already reserved the height
  // for them.
  if (totals) footer("Totals", "Total", table.totals);
  footer("Victories", "Vit.", {table.victories.begin(), table.victories.end()});
}

}  // namespace

GamePicture DescribeGame(const Gambling& gambling, bool victoryByLowest, DateTime when) {
  GamePicture picture;
  const Game game = gambling.Game();
  picture.game = GameUtils::DisplayName(game);
  picture.slug = GameUtils::GameToSlug(game);
  std::optional<GameData> data = LoadGameData(picture.game);
  // Games without data, or whose data names no icon, get the general one.
  picture.icon = data && !data->Icon().empty() ? data->Icon() : "icons/outros.svg";
  picture.when = when;
  // Takes all matches; the cut to the newest ones happens only when the sheet is built.
  picture.table = MakeSheetTable(gambling, victoryByLowest, gambling.Matches().size());
  picture.byPoints = gambling.decision.ByPoints();
  // The winners and the headline come from the same result, so the highlighted columns cannot
  // contradict the text.
  const GameResult result = GameResult::Of(gambling, victoryByLowest);
  for (const GroupResult& group : result.groups) picture.winners.push_back(group.won);
  picture.headline = result.Summary() + "!";
  return picture;
}

void BuildGamePicture(Object& screen, const GamePicture& picture) {
  screen.AddComponent<Image>(kit::Colors().strong);
  // The composition stands in the middle of the picture.
  Object& root = screen.AddChild("Composition");
  root.Transform().Stretch();
  // Moves everything down by half the space left under the sheet: a sheet 640 high leaves 740 -
  // 640 = 100, so 50. The maximum keeps a sheet higher than 740 from pushing the header up.
  root.Transform().SetAnchoredY(std::max(0.0f, (kBottom - kSheetTop - SizeOf(picture).Height()) / 2));
  auto& iconCard = kit::Panel(root, "IconCard", kit::Colors().surface, 28);
  iconCard.GetObject().Transform().Place({0, 0}, {kit::kMargin, 48}, {140, 140});
  Object& icon = iconCard.GetObject().AddChild("Icon");
  icon.Transform().Stretch(14);
  icon.AddComponent<Image>(kit::kNoTint, Picture::FromAsset(picture.icon)).SetPreserveAspect(true);
  auto& game = kit::Text(root, "Game", picture.game, kit::kTitle + 8, kit::Colors().highlight, HAlign::Left);
  game.SetBold(true);
  game.SetShrinkToFit(24);
  game.GetObject().Transform().Place({0, 0}, {210, 56}, {470, 72});
  auto& date = kit::Text(root, "Date", picture.when.Format("dd/MM/yyyy HH:mm"), kit::kBody, kit::Colors().onStrong, HAlign::Left);
  date.GetObject().Transform().Place({0, 0}, {210, 132}, {470, 48});

  // With no winner marked the band takes the plain background colours instead of the highlight.
  const bool tie = std::find(picture.winners.begin(), picture.winners.end(), true) == picture.winners.end();
  auto& band = kit::Panel(root, "WinnerBand", tie ? kit::Colors().background : kit::Colors().highlight);
  const Color onBand = tie ? kit::Colors().heading : kit::Colors().onHighlight;
  band.GetObject().Transform().StretchWidth(0, 224, 200, kit::kMargin);
  auto& headline = kit::Text(band.GetObject(), "Headline", picture.headline, 50, onBand);
  headline.SetBold(true);
  headline.SetShrinkToFit(26);
  headline.GetObject().Transform().StretchWidth(0, 12, 122, 24);
  std::string score;
  const std::vector<long long> scores = Scores(picture);
  // Joins the scores in group order: 3, 1 and 0 become "3 x 1 x 0".
  for (size_t g = 0; g < scores.size(); ++g) score += (g ? " x " : "") + std::to_string(scores[g]);
  auto& scoreLine = kit::Text(band.GetObject(), "Score", score + (picture.byPoints ? " pontos" : " vitórias"), 34, onBand);
  scoreLine.SetShrinkToFit(20);
  scoreLine.GetObject().Transform().StretchWidth(0, 138, 50, 24);

  BuildSheet(root, picture);
  // Hangs from the screen and not from `root`, so it keeps its place at the bottom when the
  // composition is moved down.
  auto& mark = kit::Text(screen, "Mark", "Placar marcado no Tallykeep", kit::kSmall, kit::Colors().onStrongSoft);
  mark.GetObject().Transform().Place({0.5f, 1}, {0, -36}, {kDesignWidth - 2 * kit::kMargin, 44});
}

std::string GameShareText(const GamePicture& picture) {
  const std::vector<long long> scores = Scores(picture);
  const auto& groups = picture.table.groups;
  std::string score;
  // Two groups read as a result, "A 3 x 1 B"; any other number becomes a list, "A 3, B 1, C 0".
  // The loop stops at the shorter of the two lists.
  if (groups.size() == 2 && scores.size() == 2) {
    score = groups[0] + " " + std::to_string(scores[0]) + " x " + std::to_string(scores[1]) + " " + groups[1];
  } else {
    for (size_t g = 0; g < groups.size() && g < scores.size(); ++g)
      score += (g ? ", " : "") + groups[g] + " " + std::to_string(scores[g]);
  }
  return picture.game + ", " + picture.when.Format("dd/MM/yyyy") + ": " + picture.headline + "\n" + score +
         (picture.byPoints ? " (pontos)" : " (vitórias)") + "\nPlacar marcado no Tallykeep.";
}

std::string GamePictureFileName(const GamePicture& picture) {
  // The time goes down to the minute, so pictures of the same kind of game described within one
  // minute get the same name.
  return "tallykeep-" + picture.slug + "-" + picture.when.Format("yyyyMMdd-HHmm") + ".png";
}

}  // namespace Vessora::Tallykeep::V2
