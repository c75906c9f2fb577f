/*
 * Builds the "Profile" screen: a heading, a scrolling list of past games, a hidden popup for one
 * game's matches and an alert. The list makes its rows with GamblingItem and has them filled by
 * the GamblingOnlineController above them. MatchItem and ScoreItem are templates that
 * RunningMatchPopup instantiates later, per match and per score. The controller takes pointers to
 * the list, the popup and the alert, so it is added last.
 */
#include "online/gambling_online_controller.h"
#include "online/match_list_item.h"
#include "online/online_screens.h"
#include "online/running_match_list_item.h"
#include "online/running_match_popup.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/picture.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/scroll_view.h"
#include "shell/design_kit.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// Used both for the card in GamblingItem and for the row step of the VirtualList: 20 + 150 = 170
// per row. Change them here only, or cards and rows drift apart.
constexpr float kItemHeight = 150;
constexpr float kItemGap = 20;

// A vertical scroll view filling `area`; returns its content, which grows with its children.
Object& ScrollingList(Object& parent, const std::string& name, float spacing, float padding) {
  Object& viewport = parent.AddChild(name);
  viewport.AddComponent<ScrollView>();
  Object& content = viewport.AddChild("Content");
  content.Transform().StretchWidth(0, 0, 0);
  content.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, spacing, padding, true);
  return content;
}

// One row of the history: a card `kItemHeight` tall below a gap of `kItemGap`.
void GamblingItem(Object& row) {
  Object& root = row.AddChild("Card");
  root.Transform().StretchWidth(0, kItemGap, kItemHeight, kit::kMargin);
  auto& card = root.AddComponent<Image>(kit::Colors().surface);
  card.SetCornerRadius(kit::kRadius);
  Object& iconObject = root.AddChild("Icon");
  iconObject.Transform().Place({0, 0.5f}, {28, 0}, {100, 100});
  auto& icon = iconObject.AddComponent<Image>(kit::kNoTint, Picture::FromAsset("icons/outros.svg"));
  icon.SetPreserveAspect(true);
  auto& name = kit::Text(root, "Name", "", kit::kHeading, kit::Colors().heading, HAlign::Left);
  name.SetBold(true);
  name.SetWrap(false);
  name.SetShrinkToFit(22);
  name.GetObject().Transform().Place({0, 0}, {156, 26}, {420, 56});
  auto& created = kit::Text(root, "Created", "", kit::kSmall, kit::Colors().secondaryText, HAlign::Left);
  created.GetObject().Transform().Place({0, 0}, {156, 86}, {420, 40});
  auto& chevron = kit::Text(root, "Open", "›", kit::kTitle, kit::Colors().accentText);
  chevron.GetObject().Transform().Place({1, 0.5f}, {-24, 0}, {48, 80});
  // The item sits on the row rather than on the card, because the row is the object handed to the
  // bind function.
  auto& item = row.AddComponent<MatchListItem>(&icon, &name, &created);
  // The button calls ItemClick, which looks up the stored action at that moment, so binding the
  // row to another game needs no new button handler.
  root.AddComponent<Button>().OnClick([&item] { item.ItemClick(); });
}

// Shared by the popup's card, its match items and its score rows; ScoreItem derives the width of
// the names from them.
constexpr float kPopupWidth = 660, kPopupSide = 30, kMatchPadding = 16, kScoreHeight = 52, kNamesShare = 0.75f;

// Template for one match. Its title must keep "{0}", which AddRunningMatchItem replaces with the
// match number, and the RunningMatchListItem must be on the root, where that method looks for it.
// Score rows are added to the same root later, so the vertical layout places them after the title.
void MatchItem(Object& root) {
  root.Transform().SetSizeDelta({0, 0});
  root.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(16);
  root.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 4, kMatchPadding, true);
  auto& title = kit::Text(root, "Title", "Partida {0}", kit::kBody, kit::Colors().accentText, HAlign::Left);
  title.SetBold(true);
  title.GetObject().Transform().SetSizeDelta({0, 48});
  root.AddComponent<RunningMatchListItem>(&title);
}

// Template for one score row: the name takes the left three quarters of the width, the points the
// rest.
void ScoreItem(Object& root) {
  root.Transform().SetSizeDelta({0, kScoreHeight});
  auto& name = kit::Text(root, "Player", "", kit::kBody, kit::Colors().text, HAlign::Left);
  name.SetWrap(false);
  name.SetShrinkToFit(18);
  name.GetObject().Transform().SetAnchors({0, 0}, {kNamesShare, 1});
  name.GetObject().Transform().SetSizeDelta({0, 0});
  auto& points = kit::Text(root, "Points", "", kit::kBody, kit::Colors().heading, HAlign::Right);
  points.SetBold(true);
  points.GetObject().Transform().SetAnchors({kNamesShare, 0}, {1, 1});
  points.GetObject().Transform().SetSizeDelta({0, 0});
  // The width given here must equal what the name label really gets, since SetPlayerName measures
  // the needed row height with it: 660 - 2 * 30 - 2 * 16 = 568, and 568 * 0.75 = 426. A change to
  // the popup's sides or the match padding has to go through the constants.
  root.AddComponent<ScoreListItem>(&name, &points, (kPopupWidth - 2 * kPopupSide - 2 * kMatchPadding) * kNamesShare, kScoreHeight);
}

RunningMatchPopup& MatchesPopup(Object& root) {
  Object& popup = root.AddChild("MatchesPopup");
  popup.Transform().Stretch();
  kit::Scrim(popup);
  auto& card = kit::Panel(popup, "Card", kit::Colors().background, 28, true);
  card.GetObject().Transform().Place({0.5f, 0.5f}, {0, 40}, {kPopupWidth, 1040});
  auto& title = kit::Text(card.GetObject(), "Title", "Partidas de {0}", kit::kTitle, kit::Colors().heading);
  title.SetBold(true);
  title.SetWrap(false);
  title.SetShrinkToFit(24);
  title.GetObject().Transform().StretchWidth(0, 30, 70, 30);
  Object& matches = ScrollingList(card.GetObject(), "Matches", 16, 0);
  // ScrollingList returns the content, while the size and place belong to the viewport around it.
  Object& viewport = *matches.Parent();
  viewport.Transform().Stretch();
  // Between the title and the close button.
  viewport.Transform().SetAnchoredPosition({0, -15});
  // In the card of 1040 this leaves a height of 1040 - 270 = 770. Shifted up by 15, the viewport
  // runs from 120 to 890, below the title, which ends at 100.
  viewport.Transform().SetSizeDelta({-2 * kPopupSide, -270});
  auto& close = kit::TextButton(card.GetObject(), "Close", "FECHAR");
  close.GetObject().Transform().Place({0.5f, 1}, {0, -30}, {360, kit::kButtonHeight});
  close.GetObject().Transform().SetPivot({0.5f, 1});
  // The component copies the title's text as its template on construction, so "{0}" must still be
  // in the label here.
  auto& component = popup.AddComponent<RunningMatchPopup>(
      RunningMatchPopupParts{&matches, MatchItem, ScoreItem, &title, &close});
  close.OnClick([&component] { component.Close(); });
  // Built once with the screen and kept inactive until a game's matches are to be shown.
  popup.SetActive(false);
  return component;
}

}  // namespace

void BuildProfileScreen(Object& root) {
  kit::Backdrop(root);
  auto& heading = kit::Text(root, "Heading", "Seus jogos", kit::kTitle, kit::Colors().heading, HAlign::Left);
  heading.SetBold(true);
  heading.GetObject().Transform().StretchWidth(0, kTaskBarHeight + 30, 64, kit::kMargin);
  Object& viewport = root.AddChild("History");
  viewport.AddComponent<ScrollView>();
  Object& list = viewport.AddChild("Content");
  // The controller does not exist yet, as it needs the list first, so each bind looks it up from
  // the row. A row without one above it stays as built.
  auto& rows = viewport.AddComponent<VirtualList>(kItemGap + kItemHeight, GamblingItem, [](Object& row, int index) {
    if (auto* controller = row.GetComponentInParent<GamblingOnlineController>()) controller->BindItem(row, index);
  });
  viewport.Transform().Stretch();
  // Moving the centre down by half of what the height loses keeps the bottom edge in place and
  // puts the top edge at kTaskBarHeight + 100, just below the heading, which ends at
  // kTaskBarHeight + 94.
  viewport.Transform().SetAnchoredPosition({0, (kTaskBarHeight + 100) / 2});
  viewport.Transform().SetSizeDelta({0, -(kTaskBarHeight + 100)});
  MakeTaskBar(root);
  RunningMatchPopup& popup = MatchesPopup(root);
  BasicModal& alert = MakeBasicModal(root, "AlertModal", "OK", "");
  list.AddComponent<GamblingOnlineController>(&rows, &popup, &alert);
}

}  // namespace Vessora::Tallykeep::V2
