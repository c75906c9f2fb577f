/*
 * Finds the current screen's task bar by tag; a tagged object without a TaskBar component also
 * gives null.
 */
#include "core/task_bar.h"

#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

TaskBar* FindTaskBar() {
  auto* object = platform::Engine::Current().FindWithTag(kTaskBarTag);
  return object ? object->GetComponent<TaskBar>() : nullptr;
}

}  // namespace Vessora::Tallykeep::V2
