// "Type": the chosen game's header, the two game-type panels and the way on to the players.
#include "platform/ui/toggle.h"
#include "setup/game_display.h"
#include "setup/rules_controller.h"
#include "setup/setup_screens.h"
#include "setup/type_controller.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// The game title above ends at 154 + 60 = 214, so the first panel starts 8 units under it. Each
// next top is 188 + 10 = 198 further down: 222, 420, 618 and 816, with the last panel ending at
// 1004.
constexpr float kPanelHeight = 188, kPanelGap = 10, kFirstPanelTop = 222;

// `name` is for the object tree: it names the panel and prefixes its buttons ("SumMinus",
// "SumPlus"), so it has to differ between panels. The other three strings are shown to the user.
struct PanelText {
  const char* name;
  const char* title;
  const char* hint;
  const char* unit;
};

// Three of the panels share Type::Running and differ by rule alone, so the type and the rule have
// to travel to TypeController together.
struct PanelChoice {
  Type type;
  DecisionRule rule;
  PanelText text;
};

// Victories decide the first two; the sum or the first total to reach a target, the others.
// A game decided by points is a running game to everyone outside this phone.
const PanelChoice kPanels[] = {
    {Type::Running, DecisionRule::Victories,
     {"Running", "Pontos corridos", "Vence quem ganhar mais partidas", "nº de partidas"}},
    {Type::BestOf, DecisionRule::Victories,
     {"BestOf", "Melhor de", "Vence quem ganhar a maioria das partidas", "nº de partidas"}},
    {Type::Running, DecisionRule::Sum,
     {"Sum", "Soma dos pontos", "Vence o melhor total das partidas", "nº de partidas"}},
    {Type::Running, DecisionRule::Target,
     {"Target", "Até N pontos", "Termina quando um total chega à meta", "pontos"}},
};

// Taking member pointers lets "+" and "−" share this wiring. The pointers are copied into the
// callbacks but the controller is held by reference, so it must live as long as the button; here
// both belong to the same panel.
void BindHold(Button& button, TypeController& controller, void (TypeController::*down)(),
              void (TypeController::*held)(), void (TypeController::*up)()) {
  button.OnPress([&controller, down] { (controller.*down)(); });
  button.OnHeld([&controller, held] { (controller.*held)(); });
  button.OnRelease([&controller, up] { (controller.*up)(); });
}

// Builds from the inside out: the mark, the controls group and the count label must exist before
// the Toggle and the TypeController that are given pointers to them.
void AddTypePanel(Object& content, ToggleGroup& group, const PanelChoice& choice, float top, bool on) {
  const PanelText& text = choice.text;
  Object& panel = content.AddChild(text.name);
  panel.Transform().StretchWidth(0, top, kPanelHeight, kit::kMargin);
  panel.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(kit::kRadius);
  Object& mark = panel.AddChild("Selected");
  // Pinned to the left edge and stretched over the panel's height less 32: a bar 14 wide and 188 -
  // 32 = 156 tall. The radius of 7 is half the width, which rounds its ends fully.
  mark.Transform().SetAnchors({0, 0}, {0, 1});
  mark.Transform().SetPivot({0, 0.5f});
  mark.Transform().SetSizeDelta({14, -32});
  mark.Transform().SetAnchoredPosition({0, 0});
  mark.AddComponent<Image>(kit::Colors().highlight).SetCornerRadius(7);

  auto& title = kit::Text(panel, "Title", text.title, kit::kHeading, kit::Colors().heading, HAlign::Left);
  title.SetBold(true);
  title.GetObject().Transform().StretchWidth(0, 12, 46, kit::kMargin);
  auto& hint = kit::Text(panel, "Hint", text.hint, kit::kSmall, kit::Colors().secondaryText, HAlign::Left);
  hint.SetShrinkToFit(16);
  hint.GetObject().Transform().StretchWidth(0, 56, 32, kit::kMargin);

  Object& controls = panel.AddChild("Controls");
  // The strip runs from 88 to 88 + 96 = 184, which leaves 4 units of the 188-unit panel below it.
  controls.Transform().StretchWidth(0, 88, kit::kTouchTarget, kit::kMargin);
  // Opacity is 1 whether or not the panel is chosen; `on` sets the input flags alone, so at first
  // the count buttons respond just in the chosen panel.
  auto& controlsGroup = controls.AddComponent<PanelGroup>(1, on, on);
  auto& minus = kit::RoundButton(controls, std::string(text.name) + "Minus", "−", kit::kTouchTarget);
  minus.GetObject().Transform().Place({0, 0.5f}, {0, 0}, {kit::kTouchTarget, kit::kTouchTarget});
  auto& plus = kit::RoundButton(controls, std::string(text.name) + "Plus", "+", kit::kTouchTarget);
  plus.GetObject().Transform().Place({1, 0.5f}, {0, 0}, {kit::kTouchTarget, kit::kTouchTarget});
  // Count (54, at the top) and Unit (32, at the bottom) take 86 of the strip's 96 units, so they
  // do not overlap. Count starts empty and is handed to the controller below.
  auto& count = kit::Text(controls, "Count", "", kit::kTitle, kit::Colors().heading);
  count.SetBold(true);
  count.GetObject().Transform().Place({0.5f, 0}, {0, 0}, {260, 54});
  auto& unit = kit::Text(controls, "Unit", text.unit, kit::kSmall, kit::Colors().secondaryText);
  unit.GetObject().Transform().Place({0.5f, 1}, {0, 0}, {260, 32});

  auto& toggle = panel.AddComponent<Toggle>(on);
  toggle.SetCheckmark(&mark);
  toggle.SetGroup(&group);
  auto& controller = panel.AddComponent<TypeController>(choice.type, &controlsGroup, &count, choice.rule);
  toggle.OnValueChanged([&controller](bool value) { controller.SelectType(value); });
  BindHold(plus, controller, &TypeController::OnButtonAddDown, &TypeController::OnButtonAddHeld,
           &TypeController::OnButtonAddUp);
  BindHold(minus, controller, &TypeController::OnButtonRemoveDown, &TypeController::OnButtonRemoveHeld,
           &TypeController::OnButtonRemoveUp);
}

}  // namespace

void BuildTypeScreen(Object& root) {
  Object& content = BeginScreen(root);
  kit::FadeGroup(content, true);
  Object& icon = content.AddChild("GameIcon");
  icon.Transform().Place({0.5f, 0}, {0, 12}, {140, 140});
  auto& iconImage = icon.AddComponent<Image>(kit::kNoTint);
  iconImage.SetPreserveAspect(true);
  auto& gameTitle = kit::Text(content, "GameTitle", "", kit::kTitle, kit::Colors().heading);
  gameTitle.SetBold(true);
  gameTitle.SetShrinkToFit(24);
  gameTitle.GetObject().Transform().StretchWidth(0, 154, 60, kit::kMargin);

  auto& group = content.AddComponent<ToggleGroup>();
  float top = kFirstPanelTop;
  for (const PanelChoice& choice : kPanels) {
    // `choice` must stay a reference: the first panel is recognised by its address, and a copy
    // would match no address in kPanels, leaving every panel off.
    AddTypePanel(content, group, choice, top, &choice == &kPanels[0]);
    top += kPanelHeight + kPanelGap;
  }

  auto [rulesButton, next] = kit::BottomButtons(content, {"Rules", "Regras"}, {"Next", "Próximo"});

  RulesDisplay& rules = MakeRulesPanel(root);
  MakeTaskBar(root);
  // The title and the icon were created blank above; GameDisplay receives both.
  auto& display = content.AddComponent<GameDisplay>(&gameTitle, &iconImage);
  // `display` names a component held by `content`, not a local object, so the callback can still
  // use it after this function returns.
  next->OnClick([&display] { display.LoadTypePlayersScene(); });
  auto& rulesController = content.AddComponent<RulesController>(&rules);
  rulesButton->OnClick([&rulesController] { rulesController.ShowRules(); });
}

}  // namespace Vessora::Tallykeep::V2
