#pragma once
// The greeting after a sign-in or an account reply that succeeded; confirming opens "Main".
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

void ShowWelcome(BasicModal& modal);
// Opens the screen "Main" (the back action and the greeting's confirmation).
void LoadMainScreen();

}  // namespace Vessora::Tallykeep::V2
