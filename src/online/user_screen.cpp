/*
 * Builds the "User" form top to bottom and collects its controls in a UserFormParts. The
 * controller copies these pointers when constructed, so fields, gender choice, submit caption and
 * alert must all exist before it is added. The submit button is wired last.
 */
#include "online/form_design.h"
#include "online/online_screens.h"
#include "online/user_controller.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

// Step from one field to the next. Counted from the top, the fields start at 0, 160, 320 and 480,
// the gender at 640 and the submit button at 5 * 160 + 40 = 840.
constexpr float kRow = 160;

GenderDisplay& GenderChoice(Object& parent, float top) {
  form::Caption(parent, "Gênero", top);
  Object& row = parent.AddChild("Gender");
  row.Transform().Place({0.5f, 0}, {0, top + 48}, {form::kWidth, kit::kTouchTarget});
  // The shared group ties the two choices together; one is anchored to the left edge of the row,
  // the other to the right.
  auto& group = row.AddComponent<ToggleGroup>();
  auto& male = kit::Choice(row, "Male", GenderDisplay::kMale, false, &group);
  male.GetObject().Transform().Place({0, 0}, {0, 0}, {310, kit::kTouchTarget});
  auto& female = kit::Choice(row, "Female", GenderDisplay::kFemale, false, &group);
  female.GetObject().Transform().Place({1, 0}, {0, 0}, {310, kit::kTouchTarget});
  return row.AddComponent<GenderDisplay>();
}

}  // namespace

void BuildUserScreen(Object& root) {
  Object& area = form::FormArea(root, "Form");
  float top = kTaskBarHeight + 40;
  UserFormParts parts;
  parts.nameDisplay = &form::CaptionedField(area, "Name", "Seu Nome", "Como quer ser chamado", top);
  parts.emailDisplay =
      &form::CaptionedField(area, "Email", "E-mail", "seu@email.com", top + kRow, TextField::Content::Email);
  parts.passwordDisplay =
      &form::CaptionedField(area, "Password", "Senha", "Escolha uma senha", top + 2 * kRow, TextField::Content::Password);
  parts.passwordConfirmDisplay = &form::CaptionedField(area, "PasswordConfirm", "Confirmar senha", "Digite a senha de novo",
                                                       top + 3 * kRow, TextField::Content::Password);
  parts.genderDisplay = &GenderChoice(area, top + 4 * kRow);
  auto& submit = form::WideButton(area, "Submit", "CADASTRAR", top + 5 * kRow + 40);
  // Relies on the button having a child named "Caption" with a Label; the controller replaces its
  // text in Awake according to the mode.
  parts.buttonTextDisplay = submit.GetObject().FindChild("Caption")->GetComponent<Label>();
  MakeTaskBar(root);
  // Attached to the root, not to the form area that holds the controller.
  parts.alertModal = &MakeBasicModal(root, "AlertModal", "OK", "");
  auto& controller = area.AddComponent<UserController>(parts);
  submit.OnClick([&controller] { controller.SignUp(); });
}

}  // namespace Vessora::Tallykeep::V2
