// "Follow": a live table's game as the owner's play screen shows it, read-only (names, the open
// match's points, the clock, victories or totals, the score sheet), the trophy once the game
// ends, and what to tell while there is no game to show.
#include <algorithm>
#include <string>

#include "follow/follow_board.h"
#include "follow/follow_screens.h"
#include "follow/live_follower.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/picture.h"
#include "platform/ui/scroll_view.h"
#include "scoring/end_game.h"
#include "scoring/player_controller.h"
#include "scoring/running_totals.h"
#include "scoring/screen_designs.h"
#include "scoring/victory_controller.h"
#include "shell/design_kit.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"
#include "shell/theme.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kSide = 16, kGap = 12;
constexpr float kBoardTop = 130, kBoardHeight = 880, kStatusTop = 1040;

// What one group's card hands back to BuildBoard, which sorts the pieces by kind into lists
// indexed by group.
struct GroupParts {
  Label* points;
  VictoryDisplay* victories;
  RunningTotals::Slot total;
};

// One line of bold text that shrinks, down to size 14, instead of wrapping. A caller that needs
// another lower limit sets it again afterwards, as BuildGroup does for the points.
Label& BoldText(Object& parent, const std::string& name, const std::string& text, float size, Color color,
                HAlign align = HAlign::Center) {
  auto& label = kit::Text(parent, name, text, size, color, align);
  label.SetBold(true);
  label.SetWrap(false);
  label.SetShrinkToFit(14);
  return label;
}

// One group's pieces into its card: the plate, the victories or the total, the points.
GroupParts BuildGroup(int index, const GroupHeads& heads, Object& points, float pointsSize, HAlign align) {
  // The index only makes the object names distinct. The victories object and the total's label
  // also travel together in the last member, the slot that BuildBoard gives to RunningTotals.
  const std::string n = std::to_string(index);
  Object &names = *heads.names, &victories = *heads.victories, &total = *heads.total;
  names.SetName("Names" + n);
  BuildNamePlate(names, align);
  victories.SetName("Victories" + n);
  VictoryDisplay& victoryDisplay = BuildVictoryDisplay(victories, align);
  total.SetName("Total" + n);
  auto& totalText = BoldText(total, "Text", "", kit::kBody, kit::Colors().heading, align);
  totalText.GetObject().Transform().Stretch();
  points.SetName("Points" + n);
  points.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(18);
  auto& text = BoldText(points, "Text", "0", pointsSize, kit::Colors().text);
  text.SetShrinkToFit(20);
  text.GetObject().Transform().Stretch(8);
  return {&text, &victoryDisplay, {&victories, &totalText}};
}

std::vector<GroupParts> BuildColumns(Object& board, int columns) {
  std::vector<GroupParts> parts;
  // The side margins and the gaps between cards come off first. Four columns lose 2 * 16 + 3 * 12
  // = 68 and share the rest equally, so the last card ends 16 before the right edge.
  const float width = (kDesignWidth - 2 * kSide - (columns - 1) * kGap) / columns;
  for (int i = 0; i < columns; ++i) {
    auto& card = kit::Panel(board, "Column" + std::to_string(i), kit::Colors().background, 26);
    Object& column = card.GetObject();
    column.Transform().Place({0, 0}, {kSide + i * (width + kGap), 0}, {width, kBoardHeight});
    const GroupHeads heads = PlaceGroupHeads(column, true, width);
    Object& points = column.AddChild("Points");
    points.Transform().StretchWidth(0, 420, 260, 10);
    // Three or four columns are narrower, so their points start at 72 instead of the display size;
    // BoldText's shrinking then goes down to 20.
    parts.push_back(BuildGroup(i, heads, points, columns <= 2 ? kit::kDisplay : 72, HAlign::Center));
  }
  return parts;
}

// The layout for five groups or more: full-width cards in a list, with names at the left and
// points at the right. The parts come back in group order, as from BuildColumns, so BuildBoard
// treats both alike.
std::vector<GroupParts> BuildRows(Object& board, int groups) {
  std::vector<GroupParts> parts;
  Object& list = BuildGroupRows(board);
  constexpr float kRowHeight = 150, kPointsWidth = 200;
  // Leaves room for the points: 32 for the sides, 200 for the points box and 56 for spacing, 288
  // less than the design width in all.
  constexpr float kTextWidth = kDesignWidth - 2 * kSide - kPointsWidth - 56;
  for (int i = 0; i < groups; ++i) {
    auto& card = kit::Panel(list, "Row" + std::to_string(i), kit::Colors().background, 26);
    Object& row = card.GetObject();
    row.Transform().SetSizeDelta({0, kRowHeight});
    const GroupHeads heads = PlaceGroupHeads(row, false, kTextWidth);
    Object& points = row.AddChild("Points");
    // Anchored to the right edge. The box is 112 high in a row of 150, so an offset of 19 leaves
    // the same space above and below it.
    points.Transform().Place({1, 0}, {-16, 19}, {kPointsWidth, 112});
    parts.push_back(BuildGroup(i, heads, points, 64, HAlign::Left));
  }
  return parts;
}

// A bar in the task bar's place: the follower has no account, menu or way back.
Label& BuildHeader(Object& root) {
  auto& bar = kit::Panel(root, "Header", kit::Colors().strong, 0);
  bar.GetObject().Transform().StretchWidth(0, 0, kTaskBarHeight);
  // This text stays until a game has started; from then on FollowBoard::Refresh puts the match
  // title here.
  auto& title = BoldText(bar.GetObject(), "Title", "Mesa ao vivo", kit::kHeading, kit::Colors().onStrong);
  title.GetObject().Transform().Stretch(24);
  return title;
}

// The link's state, over the bottom of the screen while the stream is down.
Object& BuildReconnecting(Object& content, float top) {
  auto& pill = kit::Panel(content, "Reconnecting", kit::Colors().highlight, 40);
  pill.GetObject().Transform().Place({0.5f, 0}, {0, top}, {420, 80});
  BoldText(pill.GetObject(), "Text", FollowBoard::kReconnectingText, kit::kBody, kit::Colors().onHighlight).GetObject().Transform().Stretch();
  // Starts hidden. FollowBoard::Refresh switches it on and off through parts.reconnecting.
  pill.GetObject().SetActive(false);
  return pill.GetObject();
}

void BuildMessage(Object& content, const std::string& name, const std::string& text, float top, float height = 260,
                  float size = kit::kHeading) {
  auto& card = kit::Panel(content, name, kit::Colors().background, 28);
  card.GetObject().Transform().StretchWidth(0, top, height, kSide);
  auto& label = kit::Text(card.GetObject(), "Text", text, size, kit::Colors().heading);
  label.SetBold(true);
  label.GetObject().Transform().Stretch(32);
}

// Builds the playing surface and fills `parts` with what FollowBoard later writes to. The
// reconnecting pill, title and sheet are left for BuildFollow, since the other states need some of
// them too.
void BuildBoard(Object& content, const FollowShape& shape, FollowBoardParts& parts) {
  Object& play = content.AddChild("Play");
  play.Transform().Stretch();
  BuildClock(play, parts.clock);
  auto& sheetButton = kit::TextButton(play, "Placar", "Placar", kit::ButtonStyle::Secondary);
  sheetButton.GetObject().Transform().Place({0, 0}, {kSide, 17}, {196, kit::kTouchTarget});
  Object& board = play.AddChild("Match");
  board.Transform().StretchWidth(0, kBoardTop, kBoardHeight);
  // At least one column is built even if the record has no players yet. FollowBoard takes the
  // smaller of the label and player counts, so the spare card is not written to.
  const int groups = std::max(shape.groups, 1);
  // Four groups still stand side by side; the fifth turns the board into rows.
  std::vector<GroupParts> groupParts = groups <= 4 ? BuildColumns(board, groups) : BuildRows(board, groups);
  std::vector<VictoryDisplay*> victories;
  std::vector<RunningTotals::Slot> totals;
  // The three lists are filled in one pass so that the same index means the same group in each.
  // FollowBoard and the victory display address groups by that index.
  for (const GroupParts& group : groupParts) {
    parts.points.push_back(group.points);
    victories.push_back(group.victories);
    totals.push_back(group.total);
  }
  parts.names = &board.AddComponent<PlayerController>();
  parts.victories = &play.AddComponent<VictoryController>(std::move(victories));
  play.AddComponent<RunningTotals>(std::move(totals));
  // Under the board, which keeps the game as it was last told.
  if (shape.state == FollowState::Stopped)
    BuildMessage(content, "Stopped", LiveFollower::kStoppedText, kStatusTop - 16, 124, kit::kBody);
  // FollowBoard is looked up at the click, not here, because BuildFollow adds it to `content` only
  // after this function has returned.
  sheetButton.OnClick([&content] { content.GetComponent<FollowBoard>()->OpenSheet(); });
}

// The finished game's screen has no points, names or victories to update, so those parts stay
// empty and FollowBoard serves only the title, the link's state and the sheet.
void BuildTrophyView(Object& content) {
  BuildTrophyResult(content, 120);
  auto& sheetButton = kit::TextButton(content, "Placar", "Placar", kit::ButtonStyle::Secondary);
  sheetButton.GetObject().Transform().Place({0.5f, 0}, {0, 860}, {400, kit::kButtonHeight});
  sheetButton.OnClick([&content] { content.GetComponent<FollowBoard>()->OpenSheet(); });
}

// Builds the screen for the follower's shape at this moment. Nothing here adapts later: when the
// state, the number of groups or the rule changes, LiveFollower loads the screen again and this
// runs anew. Changes within the same shape are left to FollowBoard.
void BuildFollow(Object& root) {
  const LiveFollower* live = LiveFollower::Current();
  // Without a follower the screen falls back to the message for an unknown table.
  const FollowShape shape = live ? live->Shape() : FollowShape{FollowState::Unknown};
  const bool finished = shape.state == FollowState::Finished;
  Object& content = BeginScreen(root, finished ? kit::Colors().strong : kit::Colors().table);
  FollowBoardParts parts;
  switch (shape.state) {
    case FollowState::Playing:
    case FollowState::Stopped: BuildBoard(content, shape, parts); break;
    case FollowState::Finished: BuildTrophyView(content); break;
    case FollowState::Connecting: BuildMessage(content, "Connecting", "Conectando à mesa ao vivo…", 360); break;
    case FollowState::Unknown: BuildMessage(content, "Unknown", LiveFollower::kUnknownText, 360); break;
    case FollowState::Closed: BuildMessage(content, "Closed", LiveFollower::kClosedText, 360); break;
  }
  // A stopped table gets no code here, as its message takes that place below the board.
  if (live && shape.state == FollowState::Playing) {
    auto& code = kit::Text(content, "TableCode", "Mesa " + live->Code(), kit::kSmall, kit::Colors().onTable);
    code.GetObject().Transform().StretchWidth(0, kStatusTop + 8, 80, kit::kMargin);
  }
  // While connecting, the message card covers 360 to 620, so the pill goes 40 below it. In the
  // other states it sits at 1048, over the table code, which has the same top and height.
  parts.reconnecting = &BuildReconnecting(content, shape.state == FollowState::Connecting ? 660 : kStatusTop + 8);
  parts.title = &BuildHeader(root);
  // A score sheet needs a started game's record. Otherwise parts.sheet stays null, which
  // FollowBoard::OpenSheet and Refresh check for.
  if (live && live->View().Started()) parts.sheet = &BuildScoreSheet(root);
  // Has to come last: the parts are moved into the component, so pointers set after this would not
  // reach it.
  content.AddComponent<FollowBoard>(std::move(parts));
}

}  // namespace

void RegisterFollowScreens(ScreenRegistry& registry) { registry.Register(LiveFollower::kScreen, BuildFollow); }

}  // namespace Vessora::Tallykeep::V2
