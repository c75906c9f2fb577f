/*
 * Hands an address to the device and, when that fails, looks on the current screen for a dialog to
 * say so, with the log as the last resort.
 */
#include "shell/link_opener.h"

#include "core/task_bar.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

bool OpenLink(const std::string& url) {
  if (platform::Engine::Current().GetDevice().OpenUrl(url)) return true;
  SayLinkCannotOpen();
  return false;
}

void SayLinkCannotOpen() {
  platform::Engine& engine = platform::Engine::Current();
  platform::Object* taskBar = engine.FindWithTag(kTaskBarTag);
  // A screen with a task bar is searched only there: without a ServiceNotice in it,
  // kLinkNoticeName is not tried.
  platform::Object* dialog = taskBar ? taskBar->FindChild("ServiceNotice") : engine.FindByName(kLinkNoticeName);
  if (auto* notice = dialog ? dialog->GetComponent<BasicModal>() : nullptr) notice->ShowNotice("Atenção", kLinkCannotOpen);
  else platform::Log::Error("A link could not be opened, and this screen has no notice to say so");
}

}  // namespace Vessora::Tallykeep::V2
