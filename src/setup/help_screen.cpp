// "Help": the start screen, with how the app works and the start button.
#include "setup/help_controller.h"
#include "setup/setup_screens.h"
#include "shell/basic_modal.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// Adds a numbered badge and its text to the card, with `top` as the badge's upper edge. The text
// starts at x 120, leaving 24 beside the badge, which ends at 96.
void AddStep(Object& card, int number, const std::string& text, float top) {
  auto& badge = kit::Panel(card, "Step" + std::to_string(number), kit::Colors().highlight, 30);
  badge.GetObject().Transform().Place({0, 0}, {36, top}, {60, 60});
  kit::Text(badge.GetObject(), "Number", std::to_string(number), kit::kBody, kit::Colors().onHighlight)
      .GetObject().Transform().Stretch();
  auto& label = kit::Text(card, "StepText", text, kit::kBody, kit::Colors().text, HAlign::Left);
  // Longer texts shrink, down to size 20, to stay within the fixed box below.
  label.SetShrinkToFit(20);
  // Two lines of the largest text size beside the badge.
  label.GetObject().Transform().Place({0, 0}, {120, top - 18}, {484, 96});
}

}  // namespace

// Builds the screen from top to bottom, then the dialog, then the controller that needs the
// dialog, and finally connects the start button to the controller.
void BuildHelpScreen(Object& root) {
  Object& content = BeginScreen(root);
  AddBrand(content, 70, 200, "O placar dos seus jogos de cartas");

  auto& card = kit::Panel(content, "HowTo", kit::Colors().surface);
  // The 360 height fits three steps 110 apart: the last badge ends at 260 + 60 = 320, leaving the
  // same 40 below as above the first. Another step needs a taller card.
  card.GetObject().Transform().StretchWidth(0, 480, 360, kit::kMargin);
  AddStep(card.GetObject(), 1, "Escolha o jogo da mesa.", 40);
  AddStep(card.GetObject(), 2, "Defina as partidas e quem vai jogar.", 150);
  AddStep(card.GetObject(), 3, "Marque os pontos: o Tallykeep faz as contas.", 260);

  auto& start = kit::TextButton(content, "Start", "Começar");
  start.GetObject().Transform().Place({0.5f, 1}, {0, -80}, {520, kit::kButtonHeight});

  MakeTaskBar(root);
  BasicModal& modal = MakeBasicModal(root, "LoadStateModal", "Continuar", "Novo jogo");
  modal.SetTitle("Jogo salvo");
  // StartGame replaces "{0}" with the saved game's name before it shows the dialog, so the
  // placeholder must stay in the text.
  auto& controller = content.AddComponent<HelpController>(
      &modal, "Você tem um jogo de {0} em andamento. Deseja continuar de onde parou?");
  start.OnClick([&controller] { controller.StartGame(); });
}

}  // namespace Vessora::Tallykeep::V2
