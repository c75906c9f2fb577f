// "Trophy": the winner in large type under a trophy, and the three ways on.
#include "platform/ui/picture.h"
#include "scoring/end_game.h"
#include "scoring/screen_designs.h"
#include "shell/design_kit.h"
#include "shell/screen_frame.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void BuildTrophy(Object& root) {
  Object& content = BeginScreen(root, kit::kFeltDark);

  Object& trophy = content.AddChild("Trophy");
  trophy.Transform().Place({0.5f, 0}, {0, 40}, {300, 300});
  trophy.AddComponent<Image>(kit::kCard, Picture::FromAsset("pictures/trophy.svg")).SetPreserveAspect(true);

  auto& names = kit::Text(content, "Winner", "Fim de jogo", 64, kit::kGold);
  names.SetBold(true);
  names.SetShrinkToFit(28);
  names.GetObject().Transform().StretchWidth(0, 370, 250, kit::kMargin);
  auto& points = kit::Text(content, "Victories", "", kit::kTitle, kit::kPaper);
  points.SetBold(true);
  points.GetObject().Transform().StretchWidth(0, 630, 80, kit::kMargin);
  auto& endGame = content.AddComponent<EndGame>(&names, &points);

  struct Way {
    const char* name;
    const char* caption;
    kit::ButtonStyle style;
    void (EndGame::*handler)();
  };
  const Way kWays[] = {{"Replay", "JOGAR DE NOVO", kit::ButtonStyle::Primary, &EndGame::Replay},
                       {"NewGame", "NOVO JOGO", kit::ButtonStyle::Secondary, &EndGame::NewGame},
                       {"Share", "COMPARTILHAR", kit::ButtonStyle::Ghost, &EndGame::Share}};
  float top = 780;
  for (const Way& way : kWays) {
    auto& button = kit::TextButton(content, way.name, way.caption, way.style);
    button.GetObject().Transform().Place({0.5f, 0}, {0, top}, {560, kit::kButtonHeight});
    button.OnClick([&endGame, handler = way.handler] { (endGame.*handler)(); });
    top += kit::kButtonHeight + 24;
  }
  auto& replay = *content.FindChild("Replay");
  replay.GetComponent<Image>()->SetColor(kit::kGold);
  replay.FindChild("Caption")->GetComponent<Label>()->SetColor(kit::kFeltDark);
  content.FindChild("Share")->FindChild("Caption")->GetComponent<Label>()->SetColor(kit::kPaper);

  MakeTaskBar(root);
}

}  // namespace Vessora::Tallykeep::V2
