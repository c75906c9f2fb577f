/*
 * Lays out the "SignUp" screen for two cases, with and without the social network on offer. The
 * Facebook parts are built in both cases and merely deactivated when not offered, so the code
 * below can wire them without checks. The buttons go to a SignUpController on the form area.
 */
#include "core/game_manager.h"
#include "online/form_design.h"
#include "online/online_screens.h"
#include "online/sign_up_controller.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void BuildSignUpScreen(Object& root) {
  Object& area = form::FormArea(root, "SignUp");
  // The positions below are offsets from the value Heading returns.
  float top = form::Heading(area, "Crie sua conta", "Salve os pontos dos seus jogos e veja seu histórico em qualquer lugar.",
                            kTaskBarHeight + 90);
  const bool social = GameManager::SocialNetworkOffered();
  auto& facebook = form::WideButton(area, "Facebook", "ENTRAR COM FACEBOOK", top + 40);
  facebook.GetObject().GetComponent<Image>()->SetColor(kit::Colors().social);
  auto& orLine = kit::Text(area, "Or", "ou", kit::kBody, kit::Colors().secondaryText);
  orLine.GetObject().Transform().Place({0.5f, 0}, {0, top + 160}, {form::kWidth, 60});
  // With Facebook this is the second choice, at top + 240 and in the secondary style. Without it,
  // the button moves up to top + 40, the place of the hidden Facebook button, and becomes the
  // primary one.
  auto& manual = form::WideButton(area, "Manual", "CADASTRAR COM E-MAIL", social ? top + 240 : top + 40,
                                  social ? kit::ButtonStyle::Secondary : kit::ButtonStyle::Primary);
  auto& hint = kit::Text(area, "Hint", "Pelo Facebook, seu nome e e-mail já vêm preenchidos; você só escolhe uma senha.",
                         kit::kSmall, kit::Colors().secondaryText);
  hint.GetObject().Transform().Place({0.5f, 0}, {0, top + 380}, {form::kWidth, 100});
  // The "ou" line and the hint make sense only beside the Facebook button, so the three are shown
  // or hidden together.
  for (Object* part : {&facebook.GetObject(), &orLine.GetObject(), &hint.GetObject()}) part->SetActive(social);
  MakeTaskBar(root);
  auto& controller = area.AddComponent<SignUpController>();
  facebook.OnClick([&controller] { controller.SignUpWithFacebook(); });
  manual.OnClick([&controller] { controller.LoadUserScene(); });
}

}  // namespace Vessora::Tallykeep::V2
