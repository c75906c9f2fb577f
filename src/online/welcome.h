#pragma once
// The greeting after a sign-in or an account reply that succeeded; confirming opens "Main".
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

void ShowWelcome(BasicModal& modal);
// Shown instead of the greeting when the service's token could not be kept: not signed in.
inline constexpr const char* kSignInFailedText = "Não foi possível concluir o login neste aparelho. Tente de novo.";
// Opens the screen "Main" (the back action and the greeting's confirmation).
void LoadMainScreen();

}  // namespace Vessora::Tallykeep::V2
