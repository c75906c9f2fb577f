// "TypePlayers": the count of players, their grouping and their names, and the start button.
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "setup/player_input_field_controller.h"
#include "setup/remembered_players_display.h"
#include "setup/rules_controller.h"
#include "setup/setup_screens.h"
#include "setup/type_players_controller.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kEntryTitleHeight = 64;
// Distance from the top of one field to the top of the next, leaving 8 between them.
constexpr float kFieldPitch = kit::kTouchTarget + 8;
constexpr int kNameCharacterLimit = 80;

// A name entry with `members` fields: the template of one grouping.
Template EntryTemplate(std::string titleFormat, int members) {
  // The function runs later, once for each entry instantiated, so it holds its own copies of the
  // format and the count.
  return [titleFormat = std::move(titleFormat), members](Object& entry) {
    // Has to grow with the fields placed below: two members need 64 + 2 * kFieldPitch + 8.
    entry.Transform().SetSizeDelta({0, kEntryTitleHeight + members * kFieldPitch + 8});
    entry.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(kit::kRadius);
    auto& title = kit::Text(entry, "Title", "", kit::kBody, kit::Colors().accentText, HAlign::Left);
    title.SetBold(true);
    title.GetObject().Transform().StretchWidth(0, 14, 44, 28);
    std::vector<TextField*> fields;
    for (int member = 0; member < members; ++member) {
      auto& field = kit::Field(entry, "Nome", "");  // the entry's display numbers the placeholder
      field.SetCharacterLimit(kNameCharacterLimit);
      // Member 0 starts right under the title area, and each further one sits a pitch lower.
      field.GetObject().Transform().StretchWidth(0, kEntryTitleHeight + member * kFieldPitch, kit::kTouchTarget, 24);
      field.GetObject().GetComponent<Image>()->SetColor(kit::Colors().background);
      fields.push_back(&field);
    }
    // The format is copied, not moved, because the same template builds many entries; the field
    // list belongs to this run alone and can be moved.
    entry.AddComponent<PlayerInputFieldDisplay>(titleFormat, &title, std::move(fields));
  };
}

Label& AddSectionTitle(Object& content, const std::string& text, float top) {
  auto& label = kit::Text(content, "Section", text, kit::kBody, kit::Colors().secondaryText, HAlign::Left);
  label.SetBold(true);
  label.GetObject().Transform().StretchWidth(0, top, 44, kit::kMargin);
  return label;
}

}  // namespace

void BuildTypePlayersScreen(Object& root) {
  Object& content = BeginScreen(root);
  kit::FadeGroup(content, true);

  AddSectionTitle(content, "Quantos jogadores?", 24);
  auto& minus = kit::RoundButton(content, "PlayersMinus", "−", 96);
  minus.GetObject().Transform().Place({0, 0}, {kit::kMargin, 80}, {96, 96});
  auto& plus = kit::RoundButton(content, "PlayersPlus", "+", 96);
  // Mirrors the minus button: anchored to the right edge, with the margin counted leftwards.
  plus.GetObject().Transform().Place({1, 0}, {-kit::kMargin, 80}, {96, 96});
  // Starts empty; UpdateSettings writes the count once the controller has started.
  auto& count = kit::Text(content, "PlayerCount", "", kit::kTitle * 1.3f, kit::Colors().heading);
  count.SetBold(true);
  count.GetObject().Transform().Place({0.5f, 0}, {0, 90}, {240, 76});

  AddSectionTitle(content, "Como vão jogar?", 200);
  Object& chips = content.AddChild("Groupings");
  chips.Transform().StretchWidth(0, 256, kit::kTouchTarget, kit::kMargin);
  chips.AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 20);
  auto& group = chips.AddComponent<ToggleGroup>();
  // The flags here are only a starting state, since UpdateTypePlayers sets each toggle again from
  // the first allowed count.
  GroupingToggles toggles{&kit::Choice(chips, "Single", "Individual", true, &group),
                          &kit::Choice(chips, "Doubles", "Duplas", false, &group),
                          &kit::Choice(chips, "Trios", "Trios", false, &group)};

  AddSectionTitle(content, "Nomes", 370);
  Object& remembered = content.AddChild("Remembered");
  // Has no height until RememberedPlayersDisplay adds chips. It shares its top, 424, with the
  // names list, which that component then moves down.
  remembered.Transform().StretchWidth(0, 424, 0, kit::kMargin);
  Object& viewport = content.AddChild("Names");
  viewport.Transform().SetAnchors({0, 0}, {1, 1});
  viewport.Transform().SetPivot({0.5f, 0});
  viewport.Transform().SetAnchoredPosition({0, 424});
  // With anchors stretched over the content, these are amounts taken off its size: a margin on
  // both sides, 424 above and 180 below. In a content 1280 high the list would be 676 high and end
  // at 1100.
  viewport.Transform().SetSizeDelta({-2 * kit::kMargin, -424 - 180});
  viewport.AddComponent<ScrollView>();
  Object& entries = viewport.AddChild("Entries");
  entries.Transform().StretchWidth(0, 0, 0);
  entries.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 16, 0, true);
  // The field counts 1, 2 and 3 have to agree with the divisors in UpdatePlayerInputFields, or the
  // entries would hold more or fewer fields than there are players.
  auto& names = entries.AddComponent<PlayerInputFieldController>(
      EntryTemplate("Jogador {0}", 1), EntryTemplate("Dupla {0}", 2), EntryTemplate("Trio {0}", 3));

  auto [rulesButton, start] = kit::BottomButtons(content, {"Rules", "Regras"}, {"Start", "Começar"});

  // The panel is made on the root and not in the content, which fades out while the rules are
  // shown.
  RulesDisplay& rules = MakeRulesPanel(root);
  // Made before the controllers below, whose Awake looks the task bar up to set its title and
  // return action.
  MakeTaskBar(root);
  auto& controller = content.AddComponent<TypePlayersController>(&count, toggles, &names);
  minus.OnClick([&controller] { controller.RemovePlayer(); });
  plus.OnClick([&controller] { controller.AddPlayer(); });
  // Both a tap and SeatTable depend on these handlers to rebuild the entries for the grouping
  // switched on.
  toggles.single->OnValueChanged([&controller](bool on) { controller.SetSingle(on); });
  toggles.doubles->OnValueChanged([&controller](bool on) { controller.SetDoubles(on); });
  toggles.trios->OnValueChanged([&controller](bool on) { controller.SetTrios(on); });
  start->OnClick([&controller] { controller.StartGame(); });
  // Added after the players' controller, whose list of counts it consults at Start to decide on
  // "Mesma mesa".
  content.AddComponent<RememberedPlayersDisplay>(&remembered, &viewport, &controller, &names);
  // Sits on the content because it requires a PanelGroup on its own object, and that is the group
  // it fades.
  auto& rulesController = content.AddComponent<RulesController>(&rules);
  rulesButton->OnClick([&rulesController] { rulesController.ShowRules(); });
}

}  // namespace Vessora::Tallykeep::V2
