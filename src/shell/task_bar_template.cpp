/*
 * Builds the bar, the sidebar and the dimming layer of a screen, then hands the pieces to the
 * components that run them. Buttons are bound to GameController member functions first; the
 * controller itself is added near the end, once the parts it takes exist. The sidebar stacks a
 * signed-out header, a signed-in header, an upload row and the common entries in one scrolling
 * column. The signed-in header, the upload row, the back button and the tap-catching layer start
 * inactive. The components receive plain pointers to these objects, so the objects must live as
 * long as they do.
 */
#include "shell/task_bar_template.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_config.h"
#include "core/game_manager.h"
#include "core/task_bar.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "shell/design_kit.h"
#include "shell/game_controller.h"
#include "shell/basic_modal.h"
#include "shell/login_controller.h"
#include "shell/upload_status_display.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kEntryHeight = 96;
constexpr float kHeaderHeight = 200;

using Handler = void (GameController::*)();
// The caption serves as the row's text and also as its object name, so changing the wording
// changes the name a search would need.
struct MenuEntry {
  const char* caption;
  Handler handler;
};

// The task bar's buttons call their handler on the GameController above them.
void Bind(Button& button, Handler handler) {
  // The controller is looked up at the tap, not here, which lets buttons be bound before
  // MakeTaskBar adds the GameController. The button must have that controller on an object above
  // it by the time it is tapped.
  button.OnClick([&button, handler] { (button.GetObject().GetComponentInParent<GameController>()->*handler)(); });
}

// One sidebar row: a caption on the left and a thin line beneath it.
Object& AddMenuEntry(Object& parent, const MenuEntry& entry, float top) {
  Object& row = parent.AddChild(entry.caption);
  row.Transform().StretchWidth(0, top, kEntryHeight);
  row.AddComponent<Image>(kit::Colors().background).SetCatchesTaps(true);
  auto& caption = kit::Text(row, "Caption", entry.caption, kit::kBody, kit::Colors().text, HAlign::Left);
  caption.SetWrap(false);
  caption.SetShrinkToFit(18);
  caption.GetObject().Transform().Stretch();
  // Stretching fills the row; taking two margins off the width then leaves one on each side of the
  // caption.
  caption.GetObject().Transform().SetSizeDelta({-2 * kit::kMargin, 0});
  Object& line = row.AddChild("Line");
  line.Transform().StretchWidth(1, -2, 2, 24);
  line.AddComponent<Image>(kit::Colors().divider);
  Bind(row.AddComponent<Button>(), entry.handler);
  return row;
}

// Places the rows one below the other from `top`. Under a header band of 200 they start at 200,
// 296 and 392.
void AddMenuEntries(Object& parent, const std::vector<MenuEntry>& entries, float top) {
  for (const auto& entry : entries) {
    AddMenuEntry(parent, entry, top);
    top += kEntryHeight;
  }
}

Object& AddHeaderBand(Object& header) {
  Image& band = kit::Panel(header, "Band", kit::Colors().accent, 0);
  band.GetObject().Transform().StretchWidth(0, 0, kHeaderHeight);
  return band.GetObject();
}

// A header with its band and `entries` menu entries; the menu stacks it, so its height counts.
Object& AddHeader(Object& menu, std::string name, int entries) {
  Object& header = menu.AddChild(std::move(name));
  // `entries` must equal the number of rows added later, or the next block in the stack overlaps
  // them or leaves a gap. Two entries give 392 units, three give 488.
  header.Transform().SetSizeDelta({0, kHeaderHeight + entries * kEntryHeight});
  return header;
}

Object& BuildUnloggedHeader(Object& menu) {
  Object& header = AddHeader(menu, "UnloggedHeader", 2);
  Object& band = AddHeaderBand(header);
  auto& title = kit::Text(band, "Welcome", "Entre na sua conta", kit::kHeading, kit::Colors().onAccent, HAlign::Left);
  title.SetBold(true);
  title.GetObject().Transform().StretchWidth(0, 50, 56, kit::kMargin);
  auto& hint = kit::Text(band, "Hint", "Guarde o histórico dos seus jogos.", kit::kSmall, kit::Colors().onStrongSoft, HAlign::Left);
  hint.GetObject().Transform().StretchWidth(0, 110, 44, kit::kMargin);
  AddMenuEntries(header, {{"Faça Login", &GameController::Login}, {"Cadastre-se", &GameController::CreateAccount}},
                 kHeaderHeight);
  return header;
}

// Carries the signed-in header with the label and image inside it that the controller needs, so
// they need not be searched for by name.
struct LoggedHeader {
  Object* header;
  Label* name;
  Image* portrait;
};

LoggedHeader BuildLoggedHeader(Object& menu) {
  Object& header = AddHeader(menu, "LoggedHeader", 3);
  Object& band = AddHeaderBand(header);
  Object& portraitObject = band.AddChild("Portrait");
  portraitObject.Transform().Place({0, 0.5f}, {kit::kMargin, 0}, {120, 120});
  auto& portrait = portraitObject.AddComponent<Image>(kit::Colors().highlight);
  // Half of the 120-unit side, which turns the square portrait into a circle.
  portrait.SetCornerRadius(60);
  auto& suit = kit::Text(portraitObject, "Suit", "♣", 64, kit::Colors().onHighlight);
  suit.GetObject().Transform().Stretch();
  auto& name = kit::Text(band, "Greeting", "Olá, ", kit::kHeading, kit::Colors().onAccent, HAlign::Left);
  name.SetBold(true);
  name.SetWrap(false);
  name.SetShrinkToFit(20);
  name.GetObject().Transform().SetAnchors({0, 0}, {1, 1});
  name.GetObject().Transform().SetPivot({0, 0.5f});
  name.GetObject().Transform().SetAnchoredPosition({190, 0});
  // The text starts at 190, clear of the portrait, and the width gives up those 190 units plus one
  // margin, so a long name shrinks before it reaches the right edge.
  name.GetObject().Transform().SetSizeDelta({-190 - kit::kMargin, 0});
  AddMenuEntries(header,
                 {{"Ver meu Perfil", &GameController::ShowProfile},
                  {"Atualizar Cadastro", &GameController::UpdateAccount},
                  {"Sair da conta", &GameController::ExitAccount}},
                 kHeaderHeight);
  // Both headers are built, but just the signed-out one starts visible; the controller gets
  // pointers to both.
  header.SetActive(false);
  return {&header, &name, &portrait};
}

ShareContent AppShareContent() {
  return {"Tallykeep", "Marque os pontos dos seus jogos de cartas com o Tallykeep.", AppConfig::Get("LogoUrl"),
          AppConfig::Get("GooglePlayUrl")};
}

}  // namespace

Object& MakeTaskBar(Object& root) {
  Object& taskBar = root.AddChild("TaskBar");
  taskBar.SetTag(kTaskBarTag);
  taskBar.Transform().Stretch();
  auto& dimmer = taskBar.AddComponent<Image>(kit::Colors().dimmer);
  dimmer.SetAlpha(0);
  // The dimmer image starts clear and lets taps through, so the screen below stays usable while
  // the sidebar is closed.
  dimmer.SetCatchesTaps(false);

  // A separate child takes the taps that close the sidebar. It is added before the bar and the
  // sidebar, so those lie above it and their own buttons still work.
  Object& dimmerCatcher = taskBar.AddChild("Dimmer");
  dimmerCatcher.Transform().Stretch();
  Bind(dimmerCatcher.AddComponent<Button>(), &GameController::CloseSidebarFromDimmer);
  dimmerCatcher.SetActive(false);

  Object& bar = taskBar.AddChild("Bar");
  bar.Transform().StretchWidth(0, 0, kTaskBarHeight);
  bar.AddComponent<Image>(kit::Colors().strong).SetCatchesTaps(true);
  auto& back = kit::RoundButton(bar, "Back", "‹", kit::kTouchTarget);
  back.GetObject().Transform().Place({0, 0.5f}, {12, 0}, {kit::kTouchTarget, kit::kTouchTarget});
  Bind(back, &GameController::Return);
  // Back and help share the same spot on the left, so one of them must be hidden; a new bar starts
  // with help.
  back.GetObject().SetActive(false);
  auto& help = kit::RoundButton(bar, "Help", "?", kit::kTouchTarget);
  help.GetObject().Transform().Place({0, 0.5f}, {12, 0}, {kit::kTouchTarget, kit::kTouchTarget});
  Bind(help, &GameController::ShowHelp);
  auto& title = kit::Text(bar, "Title", "Tallykeep", kit::kHeading, kit::Colors().onStrong);
  title.SetBold(true);
  title.SetWrap(false);
  title.SetShrinkToFit(20);
  title.GetObject().Transform().Stretch();
  // Keeps the title clear of both sides: each gives up the button's width, the 12 units outside it
  // and 12 more as a gap.
  title.GetObject().Transform().SetSizeDelta({-2 * (kit::kTouchTarget + 24), 0});
  auto& menu = kit::RoundButton(bar, "Menu", "≡", kit::kTouchTarget);
  menu.GetObject().Transform().Place({1, 0.5f}, {-12, 0}, {kit::kTouchTarget, kit::kTouchTarget});
  Bind(menu, &GameController::ToggleSidebar);

  Object& sidebar = taskBar.AddChild("Sidebar");
  sidebar.Transform().SetAnchors({1, 0}, {1, 1});
  sidebar.Transform().SetPivot({1, 0});
  sidebar.Transform().SetSizeDelta({GameController::kSidebarClosedX, -kTaskBarHeight});
  // The sidebar is as wide as this offset and hangs from its top right corner, so shifting it
  // right by its full width puts its left edge on the screen's right edge, just out of sight. The
  // vertical offset starts it below the bar, and the reduced height keeps its foot on the screen's
  // lower edge.
  sidebar.Transform().SetAnchoredPosition({GameController::kSidebarClosedX, kTaskBarHeight});
  sidebar.AddComponent<Image>(kit::Colors().background).SetCatchesTaps(true);
  // The shown header and the common entries stack, so the common entries follow whichever
  // header is shown.
  // They scroll when they are taller than the screen (signed in, with games waiting).
  Object& scroller = sidebar.AddChild("Scroller");
  scroller.Transform().Stretch();
  scroller.AddComponent<ScrollView>();
  Object& entries = scroller.AddChild("Entries");
  entries.Transform().StretchWidth(0, 0, 0);
  entries.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 0, 0, true);
  Object& unlogged = BuildUnloggedHeader(entries);
  LoggedHeader logged = BuildLoggedHeader(entries);
  Object& uploadStatus = AddMenuEntry(entries, {"UploadStatus", &GameController::SendKeptGames}, 0);
  uploadStatus.Transform().SetSizeDelta({0, kEntryHeight});
  uploadStatus.SetActive(false);
  std::vector<MenuEntry> commonEntries{{"Minhas partidas", &GameController::ShowHistory},
                                       {"Estatísticas", &GameController::ShowStatistics},
                                       {"Configurações", &GameController::ShowPreferences},
                                       {"Sobre o Tallykeep", &GameController::ShowAbout},
                                       {"Jogue com Zelvarin", &GameController::PlayZelvarin}};
  // A placeholder app id would open a share dialog that leads nowhere.
  if (GameManager::SocialNetworkOffered()) commonEntries.push_back({"Compartilhar App", &GameController::ShareApp});
  commonEntries.insert(commonEntries.end(), {{"App Fernhollow", &GameController::PlayFernhollow},
                                             {"App Quillmere", &GameController::PlayQuillmere},
                                             {"App Stillbrook", &GameController::PlayStillbrook}});
  Object& common = entries.AddChild("Common");
  // Measured after the optional share entry has been decided: eight entries take 768 units, nine
  // take 864.
  common.Transform().SetSizeDelta({0, float(commonEntries.size()) * kEntryHeight});
  AddMenuEntries(common, commonEntries, 0);

  // The parts are matched by position, so this order must follow the fields of TaskBarParts;
  // several share a type, and swapping two of them would still compile.
  TaskBarParts parts{&title, &back, &help, logged.header, &unlogged, logged.name, logged.portrait, &sidebar,
                     &dimmerCatcher};
  taskBar.AddComponent<GameController>(parts, AppShareContent());
  taskBar.AddComponent<LoginController>(&MakeBasicModal(taskBar, "ServiceNotice", "OK", ""));
  // Relies on AddMenuEntry naming its label "Caption"; the result is used without a check.
  auto* uploadCaption = uploadStatus.FindChild("Caption")->GetComponent<Label>();
  uploadCaption->SetBold(true);
  uploadCaption->SetColor(kit::Colors().accentText);
  taskBar.AddComponent<UploadStatusDisplay>(&uploadStatus, uploadCaption);
  return taskBar;
}

}  // namespace Vessora::Tallykeep::V2
