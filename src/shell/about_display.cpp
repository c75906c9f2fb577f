/*
 * Looks up the task bar on Awake and gives it a title and a return action; the action is a static
 * function, so it holds no pointer to this component.
 */
#include "shell/about_display.h"

#include "core/task_bar.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void AboutDisplay::LoadMainScene() { platform::Engine::Current().LoadScreen("Main"); }

void AboutDisplay::Awake() {
  TaskBar* taskBar = FindTaskBar();
  if (!taskBar) return;
  taskBar->SetTitle("Sobre o Tallykeep");
  taskBar->SetOnReturnAction(&AboutDisplay::LoadMainScene);
}

}  // namespace Vessora::Tallykeep::V2
