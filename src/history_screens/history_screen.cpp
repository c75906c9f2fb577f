// "History": the filter bar, the count, the virtual list of games and the score sheet of one.
#include "history_screens/game_filter_bar.h"
#include "history_screens/history_list_controller.h"
#include "history_screens/history_screens.h"
#include "platform/ui/button.h"
#include "scoring/score_sheet.h"
#include "platform/ui/picture.h"
#include "platform/ui/scroll_view.h"
#include "shell/basic_modal.h"
#include "shell/design_kit.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kRowHeight = 160;
constexpr float kListTop = 150;

void BuildRow(Object& row) {
  auto& card = kit::Panel(row, "Card", kit::kCard);
  card.GetObject().Transform().Stretch(6);
  Object& body = card.GetObject();
  Object& iconObject = body.AddChild("Icon");
  iconObject.Transform().Place({0, 0.5f}, {24, 0}, {96, 96});
  auto& icon = iconObject.AddComponent<Image>(kit::kCard, Picture::FromAsset("icons/outros.svg"));
  icon.SetPreserveAspect(true);
  auto& players = kit::Text(body, "Players", "", kit::kBody, kit::kFeltDark, HAlign::Left);
  players.SetBold(true);
  players.SetWrap(false);
  players.SetShrinkToFit(20);
  players.GetObject().Transform().Place({0, 0}, {144, 18}, {450, 48});
  auto& detail = kit::Text(body, "Detail", "", kit::kSmall, kit::kMuted, HAlign::Left);
  detail.SetAlignment(HAlign::Left, VAlign::Top);
  detail.SetShrinkToFit(16);
  detail.GetObject().Transform().Place({0, 0}, {144, 70}, {450, 70});
  auto& remove = kit::RoundButton(body, "Delete", "✕", 64, kit::kPaper, kit::kRed);
  remove.GetObject().Transform().Place({1, 0.5f}, {-20, 0}, {64, 64});
  remove.GetObject().Transform().SetPivot({1, 0.5f});
  remove.OnClick([&row] {
    auto* list = row.GetComponentInParent<VirtualList>();
    auto* controller = row.GetComponentInParent<HistoryListController>();
    if (list && controller) controller->AskDelete(list->IndexOf(row));
  });
  row.AddComponent<GameListItem>(&icon, &players, &detail);
}

}  // namespace

void FillBelow(Object& object, float top, float inset) {
  object.Transform().SetAnchors({0, 0}, {1, 1});
  object.Transform().SetPivot({0.5f, 1});
  object.Transform().SetAnchoredPosition({0, 0});
  object.Transform().SetSizeDelta({-2 * inset, -top});
}

void BuildHistoryScreen(Object& root) {
  Object& content = BeginScreen(root);
  GameFilterBar& filter = BuildGameFilterBar(content, 16);
  auto& count = kit::Text(content, "Count", "", kit::kSmall, kit::kMuted, HAlign::Left);
  count.GetObject().Transform().StretchWidth(0, 96, 44, kit::kMargin);

  Object& viewport = content.AddChild("Games");
  FillBelow(viewport, kListTop, 16);
  viewport.AddComponent<ScrollView>();
  viewport.AddChild("Content");
  auto& empty = kit::Text(content, "Empty", "Nenhuma partida guardada ainda.\nAs partidas terminadas aparecem aqui.",
                          kit::kBody, kit::kMuted);
  empty.GetObject().Transform().StretchWidth(0, 300, 160, kit::kMargin);

  auto& list = viewport.AddComponent<VirtualList>(kRowHeight, BuildRow, [](Object& row, int index) {
    if (auto* controller = row.GetComponentInParent<HistoryListController>()) controller->BindRow(row, index);
  });

  MakeTaskBar(root);
  ScoreSheet& sheet = BuildScoreSheet(root);
  auto& confirm = MakeBasicModal(root, "ConfirmDelete", "EXCLUIR", "CANCELAR");
  auto& notice = MakeBasicModal(root, "Notice", "OK", "");
  auto* controller = &root.AddComponent<HistoryListController>(
      HistoryListParts{&list, &filter, &count, &empty, &sheet, &confirm, &notice});
  list.OnTap([controller](int index) { controller->OpenGame(index); });
}

}  // namespace Vessora::Tallykeep::V2
