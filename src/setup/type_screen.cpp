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

constexpr float kPanelHeight = 250;

struct PanelText {
  const char* name;
  const char* title;
  const char* hint;
};

void BindHold(Button& button, TypeController& controller, void (TypeController::*down)(),
              void (TypeController::*held)(), void (TypeController::*up)()) {
  button.OnPress([&controller, down] { (controller.*down)(); });
  button.OnHeld([&controller, held] { (controller.*held)(); });
  button.OnRelease([&controller, up] { (controller.*up)(); });
}

void AddTypePanel(Object& content, ToggleGroup& group, Type type, const PanelText& text, float top, bool on) {
  Object& panel = content.AddChild(text.name);
  panel.Transform().StretchWidth(0, top, kPanelHeight, kit::kMargin);
  panel.AddComponent<Image>(kit::kCard).SetCornerRadius(kit::kRadius);
  Object& mark = panel.AddChild("Selected");
  mark.Transform().SetAnchors({0, 0}, {0, 1});
  mark.Transform().SetPivot({0, 0.5f});
  mark.Transform().SetSizeDelta({14, -40});
  mark.Transform().SetAnchoredPosition({0, 0});
  mark.AddComponent<Image>(kit::kGold).SetCornerRadius(7);

  auto& title = kit::Text(panel, "Title", text.title, kit::kHeading, kit::kFeltDark, HAlign::Left);
  title.SetBold(true);
  title.GetObject().Transform().StretchWidth(0, 24, 50, kit::kMargin);
  auto& hint = kit::Text(panel, "Hint", text.hint, kit::kSmall, kit::kMuted, HAlign::Left);
  hint.SetShrinkToFit(16);
  hint.GetObject().Transform().StretchWidth(0, 76, 36, kit::kMargin);

  Object& controls = panel.AddChild("Controls");
  controls.Transform().StretchWidth(0, 124, 110, kit::kMargin);
  auto& controlsGroup = controls.AddComponent<PanelGroup>(1, on, on);
  auto& minus = kit::RoundButton(controls, std::string(text.name) + "Minus", "−", 96);
  minus.GetObject().Transform().Place({0, 0.5f}, {0, 0}, {96, 96});
  auto& plus = kit::RoundButton(controls, std::string(text.name) + "Plus", "+", 96);
  plus.GetObject().Transform().Place({1, 0.5f}, {0, 0}, {96, 96});
  auto& count = kit::Text(controls, "Count", "", kit::kTitle * 1.3f, kit::kFeltDark);
  count.SetBold(true);
  count.GetObject().Transform().Place({0.5f, 0}, {0, 0}, {240, 70});
  auto& unit = kit::Text(controls, "Unit", "nº de partidas", kit::kSmall, kit::kMuted);
  unit.GetObject().Transform().Place({0.5f, 1}, {0, 0}, {240, 36});

  auto& toggle = panel.AddComponent<Toggle>(on);
  toggle.SetCheckmark(&mark);
  toggle.SetGroup(&group);
  auto& controller = panel.AddComponent<TypeController>(type, &controlsGroup, &count);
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
  icon.Transform().Place({0.5f, 0}, {0, 20}, {256, 256});
  auto& iconImage = icon.AddComponent<Image>(kit::kCard);
  iconImage.SetPreserveAspect(true);
  auto& gameTitle = kit::Text(content, "GameTitle", "", kit::kTitle, kit::kFeltDark);
  gameTitle.SetBold(true);
  gameTitle.SetShrinkToFit(24);
  gameTitle.GetObject().Transform().StretchWidth(0, 290, 64, kit::kMargin);

  auto& group = content.AddComponent<ToggleGroup>();
  AddTypePanel(content, group, Type::Running,
               {"Running", "Pontos corridos", "Soma dos pontos em um número fixo de partidas"}, 380, true);
  AddTypePanel(content, group, Type::BestOf,
               {"BestOf", "Melhor de", "Vence quem ganhar a maioria das partidas"}, 650, false);

  auto [rulesButton, next] = kit::BottomButtons(content, {"Rules", "Regras"}, {"Next", "Próximo"});

  RulesDisplay& rules = MakeRulesPanel(root);
  MakeTaskBar(root);
  auto& display = content.AddComponent<GameDisplay>(&gameTitle, &iconImage);
  next->OnClick([&display] { display.LoadTypePlayersScene(); });
  auto& rulesController = content.AddComponent<RulesController>(&rules);
  rulesButton->OnClick([&rulesController] { rulesController.ShowRules(); });
}

}  // namespace Vessora::Tallykeep::V2
