// "About": what the app is, its version and who makes it.
#include "shell/about_display.h"
#include "shell/design_kit.h"
#include "shell/screen_frame.h"
#include "shell/shell_screens.h"
#include "shell/task_bar_template.h"
#include "version.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// The "Play" button and the task bar's return action both end in AboutDisplay::LoadMainScene, so
// the two ways out lead to the same screen.
void BuildAbout(Object& root) {
  Object& content = BeginScreen(root);

  AddBrand(content, 90, 220, std::string("Versão ") + build_info::kVersion);

  auto& card = kit::Panel(content, "AboutCard", kit::Colors().surface);
  // The card spans 540 to 940; the maker's line starts at 970, 30 units below it.
  card.GetObject().Transform().StretchWidth(0, 540, 400, kit::kMargin);
  auto& text = kit::Text(card.GetObject(), "AboutText",
                         "O Tallykeep marca os pontos dos seus jogos de cartas. Escolha o jogo, diga quem "
                         "está na mesa e deixe as contas com a gente: placar de cada partida, vitórias e "
                         "o vencedor no fim. Truco, Buraco, Tranca, Sueca e muitos outros.",
                         kit::kBody, kit::Colors().text, HAlign::Left);
  // kit::Text centres vertically, which would leave this paragraph floating in the middle of the
  // card, so it is moved to the top.
  text.SetAlignment(HAlign::Left, VAlign::Top);
  text.GetObject().Transform().Stretch(36);

  auto& maker = kit::Text(content, "Maker", "Feito pela Vessora para as mesas de jogo do Brasil.", kit::kSmall,
                          kit::Colors().secondaryText);
  maker.GetObject().Transform().StretchWidth(0, 970, 40, kit::kMargin);

  auto& play = kit::TextButton(content, "Play", "Escolher um jogo");
  play.GetObject().Transform().Place({0.5f, 1}, {0, -60}, {480, kit::kButtonHeight});
  play.OnClick(&AboutDisplay::LoadMainScene);

  // Its Awake gives up when there is no task bar, so it has to run after MakeTaskBar has added
  // one.
  content.AddChild("AboutDisplay").AddComponent<AboutDisplay>();
  MakeTaskBar(root);
}

}  // namespace

// The names are the keys given to LoadScreen: GameController opens these screens as "About" and
// "Preferences", so a name changed here must change there too.
void RegisterShellScreens(ScreenRegistry& registry) {
  registry.Register("About", BuildAbout);
  registry.Register("Preferences", BuildPreferences);
}

}  // namespace Vessora::Tallykeep::V2
