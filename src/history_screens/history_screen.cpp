// "History": the filter bar, the count, the virtual list of games and the score sheet of one.
#include "history_screens/backup_controller.h"
#include "history_screens/game_filter_bar.h"
#include "history_screens/history_list_controller.h"
#include "history_screens/history_screens.h"
#include "platform/scene/engine.h"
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
// The first 16 is the top given to the filter bar in BuildHistoryScreen and has to change with it.
// The count starts at 16 + 200 + 8 = 224, and the list one touch target and 4 units below that.
constexpr float kCountTop = 16 + kGameFilterHeight + 8, kListTop = kCountTop + kit::kTouchTarget + 4;

// Makes a row with blank texts; BindRow later fills it through the GameListItem added at the end.
// Nothing here may depend on which game the row will show.
void BuildRow(Object& row) {
  auto& card = kit::Panel(row, "Card", kit::Colors().surface);
  card.GetObject().Transform().Stretch(6);
  Object& body = card.GetObject();
  Object& iconObject = body.AddChild("Icon");
  iconObject.Transform().Place({0, 0.5f}, {24, 0}, {96, 96});
  auto& icon = iconObject.AddComponent<Image>(kit::kNoTint, Picture::FromAsset("icons/outros.svg"));
  icon.SetPreserveAspect(true);
  auto& players = kit::Text(body, "Players", "", kit::kBody, kit::Colors().heading, HAlign::Left);
  players.SetBold(true);
  players.SetWrap(false);
  players.SetShrinkToFit(20);
  players.GetObject().Transform().Place({0, 0}, {144, 18}, {396, 48});
  // The two smaller lines share the left edge and width of the players' line. The first ends where
  // the second starts, 70 + 36 = 106, and the second ends at 142, within the 148 that the card's
  // inset of 6 leaves of a 160 row.
  auto line = [&body](const char* name, float top) {
    auto& label = kit::Text(body, name, "", kit::kSmall, kit::Colors().secondaryText, HAlign::Left);
    label.SetWrap(false);
    label.SetShrinkToFit(16);
    label.GetObject().Transform().Place({0, 0}, {144, top}, {396, 36});
    return &label;
  };
  Label* when = line("When", 70);
  Label* result = line("Result", 106);
  auto& remove = kit::RoundButton(body, "Delete", "✕", kit::kTouchTarget, kit::Colors().background, kit::Colors().negativeText);
  remove.GetObject().Transform().Place({1, 0.5f}, {-20, 0}, {kit::kTouchTarget, kit::kTouchTarget});
  remove.GetObject().Transform().SetPivot({1, 0.5f});
  // The index is asked for at the tap, because the list binds rows to indexes separately from
  // building them. The controller is also looked up then: it sits on the root and is added only
  // after the list.
  remove.OnClick([&row] {
    auto* list = row.GetComponentInParent<VirtualList>();
    auto* controller = row.GetComponentInParent<HistoryListController>();
    if (list && controller) controller->AskDelete(list->IndexOf(row));
  });
  row.AddComponent<GameListItem>(&icon, &players, when, result);
}

BackupController& BuildBackupPanel(Object& root) {
  Object& panel = root.AddChild("BackupPanel");
  panel.Transform().Stretch();
  // The scrim covers the whole panel and catches taps beside the card, which would otherwise reach
  // the history behind it.
  panel.AddComponent<Image>(kit::Colors().scrim).SetCatchesTaps(true);
  auto& group = kit::FadeGroup(panel, false);
  auto& card = kit::Panel(panel, "Card", kit::Colors().background, 28, true);
  // Where files go as downloads and come from a picker, no path is typed.
  const bool byPath = !Engine::Current().GetDevice().HandsFilesOver();
  // Without the two typed paths, the buttons move up.
  const float exportTop = byPath ? 264 : 170, importTop = byPath ? 594 : 300, cardHeight = byPath ? 832 : 540;
  // The card must reach below FECHAR, the lowest button, which starts 110 under the import button:
  // at 704 of 832 with typed paths, at 410 of 540 without.
  card.GetObject().Transform().Place({0.5f, 0.5f}, {0, 0}, {660, cardHeight});
  Object& body = card.GetObject();
  auto line = [&body](const std::string& name, const std::string& text, float top, float size, Color color) {
    auto& label = kit::Text(body, name, text, size, color, HAlign::Left);
    label.GetObject().Transform().StretchWidth(0, top, 56, 32);
    return &label;
  };
  line("Title", "Backup e exportação", 28, kit::kHeading, kit::Colors().heading)->SetBold(true);
  // This line stays in both modes and only changes its words, unlike the hint for the import file,
  // which is switched off with the fields.
  line("FolderHint", byPath ? "Pasta onde gravar os arquivos" : "Os arquivos são baixados pelo navegador.", 100,
       kit::kSmall, kit::Colors().secondaryText);
  auto& folder = kit::Field(body, "Folder", "/home/voce/Documentos");
  folder.GetObject().Transform().StretchWidth(0, 150, kit::kTouchTarget, 32);
  auto& csv = kit::TextButton(body, "ExportCsv", "EXPORTAR CSV", kit::ButtonStyle::Secondary);
  // Two buttons of 290, each 32 from its own side of the 660 card, leave a gap of 660 - 64 - 580 =
  // 16 between them.
  csv.GetObject().Transform().Place({0, 0}, {32, exportTop}, {290, kit::kButtonHeight});
  csv.GetObject().Transform().SetPivot({0, 0});
  auto& json = kit::TextButton(body, "ExportBackup", "EXPORTAR JSON", kit::ButtonStyle::Secondary);
  json.GetObject().Transform().Place({1, 0}, {-32, exportTop}, {290, kit::kButtonHeight});
  json.GetObject().Transform().SetPivot({1, 0});
  auto* fileHint = line("FileHint", "Arquivo de backup para importar", 430, kit::kSmall, kit::Colors().secondaryText);
  auto& file = kit::Field(body, "BackupFile", "/home/voce/Documentos/tallykeep-backup.json");
  file.GetObject().Transform().StretchWidth(0, 480, kit::kTouchTarget, 32);
  // The typed fields are built in both modes and merely switched off for downloads. So the
  // controller always gets real pointers, and the layout above needs no second branch.
  for (Object* typed : {&folder.GetObject(), &fileHint->GetObject(), &file.GetObject()}) typed->SetActive(byPath);
  auto& import = kit::TextButton(body, "Import", byPath ? "IMPORTAR" : "IMPORTAR BACKUP", kit::ButtonStyle::Primary);
  import.GetObject().Transform().StretchWidth(0, importTop, kit::kButtonHeight, 32);
  auto& close = kit::TextButton(body, "CloseBackup", "FECHAR", kit::ButtonStyle::Ghost);
  close.GetObject().Transform().StretchWidth(0, importTop + 110, kit::kButtonHeight, 32);
  // Its own notice, over its card.
  auto& notice = MakeBasicModal(panel, "BackupNotice", "OK", "");
  // Added once the fields and the notice exist, since it keeps plain pointers to them. It lives on
  // the same panel as the buttons whose handlers refer to it.
  auto& controller = panel.AddComponent<BackupController>(BackupParts{&group, &folder, &file, &notice});
  csv.OnClick([&controller] { controller.ExportCsvFile(); });
  json.OnClick([&controller] { controller.ExportBackupFile(); });
  import.OnClick([&controller] { controller.ImportFile(); });
  close.OnClick([&controller] { controller.Close(); });
  return controller;
}

}  // namespace

// Vertical positions grow downwards here, so a pivot of 1 is the bottom edge. The anchors span the
// whole parent, which makes the size delta a difference from the parent's size: everything taken
// off the height comes off the top. With top 300 and inset 16, a parent of 720 by 1280 gives 688
// by 980, starting at 300.
void FillBelow(Object& object, float top, float inset) {
  object.Transform().SetAnchors({0, 0}, {1, 1});
  object.Transform().SetPivot({0.5f, 1});
  object.Transform().SetAnchoredPosition({0, 0});
  object.Transform().SetSizeDelta({-2 * inset, -top});
}

// Builds the visible parts first and the HistoryListController last, because its parts are plain
// pointers to them. Handlers made before it find it through their parents, those made after it
// capture it directly.
void BuildHistoryScreen(Object& root) {
  Object& content = BeginScreen(root);
  GameFilterBar& filter = BuildGameFilterBar(content, 16);
  auto& count = kit::Text(content, "Count", "", kit::kSmall, kit::Colors().secondaryText, HAlign::Left);
  count.GetObject().Transform().StretchWidth(0, kCountTop + 26, 44, kit::kMargin);
  auto& backup = kit::TextButton(content, "Backup", "Backup", kit::ButtonStyle::Ghost);
  backup.GetObject().Transform().Place({1, 0}, {-24, kCountTop}, {180, kit::kTouchTarget});
  backup.GetObject().Transform().SetPivot({1, 0});

  Object& viewport = content.AddChild("Games");
  FillBelow(viewport, kListTop, 16);
  viewport.AddComponent<ScrollView>();
  viewport.AddChild("Content");
  auto& empty = kit::Text(content, "Empty", "Nenhuma partida guardada ainda.\nAs partidas terminadas aparecem aqui.",
                          kit::kBody, kit::Colors().secondaryText);
  // Lies over the top of the list area; the controller shows it only while the count is 0.
  empty.GetObject().Transform().StretchWidth(0, kListTop + 100, 160, kit::kMargin);

  // Rows are built by BuildRow and filled by this second function. A row bound while no controller
  // exists yet is simply left blank.
  auto& list = viewport.AddComponent<VirtualList>(kRowHeight, BuildRow, [](Object& row, int index) {
    if (auto* controller = row.GetComponentInParent<HistoryListController>()) controller->BindRow(row, index);
  });

  // Has to come before the controller is added, whose Awake looks for the task bar to set its
  // title and return action.
  MakeTaskBar(root);
  ScoreSheet& sheet = BuildScoreSheet(root);
  auto& confirm = MakeBasicModal(root, "ConfirmDelete", "EXCLUIR", "CANCELAR");
  auto& notice = MakeBasicModal(root, "Notice", "OK", "");
  BackupController& backupPanel = BuildBackupPanel(root);
  // Placed on the root so that it is an ancestor of every row; the searches through parents in
  // BuildRow and in the list's binder depend on that.
  auto* controller = &root.AddComponent<HistoryListController>(
      HistoryListParts{&list, &filter, &count, &empty, &sheet, &confirm, &notice});
  list.OnTap([controller](int index) { controller->OpenGame(index); });
  backup.OnClick([&backupPanel] { backupPanel.Open(); });
  // Imported games appear under the filter already chosen, rather than switching back to all
  // games.
  backupPanel.OnImported([controller, &filter] { controller->Show(filter.Selected()); });
}

}  // namespace Vessora::Tallykeep::V2
