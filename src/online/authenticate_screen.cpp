/*
 * Lays out the sign-in form and wires it to its controller. Fields and button hang from the y that
 * the heading returns, and the button calls SignIn.
 */
#include "online/authenticate_controller.h"
#include "online/form_design.h"
#include "online/online_screens.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void BuildAuthenticateScreen(Object& root) {
  Object& area = form::FormArea(root, "Form");
  float top = form::Heading(area, "Entre na sua conta", "Guarde os pontos de cada partida e veja seu histórico.",
                            kTaskBarHeight + 70);
  auto& email = form::CaptionedField(area, "Email", "E-mail", "seu@email.com", top, TextField::Content::Email);
  // A captioned field is 48 + 96 = 144 high, so steps of 170 leave 26 between the two fields.
  auto& password = form::CaptionedField(area, "Password", "Senha", "Sua senha", top + 170, TextField::Content::Password);
  auto& signIn = form::WideButton(area, "SignIn", "ENTRAR", top + 370);
  MakeTaskBar(root);
  BasicModal& alert = MakeBasicModal(root, "AlertModal", "OK", "");
  // Added to the form area itself, because Awake requires a PanelGroup and FormArea puts one on
  // that object.
  auto& controller = area.AddComponent<AuthenticateController>(&email, &password, &alert);
  signIn.OnClick([&controller] { controller.SignIn(); });
}

}  // namespace Vessora::Tallykeep::V2
