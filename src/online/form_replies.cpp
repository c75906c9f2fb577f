/*
 * Builds the reply handlers that unlock a form and report failures in its dialog, leaving success
 * to the caller.
 */
#include "online/form_replies.h"

namespace Vessora::Tallykeep::V2 {

ReplyHandlers FormReplyHandlers(platform::PanelGroup& form, BasicModal& alert, std::string throttledTitle,
                                std::function<void(const std::string& body)> succeeded) {
  // Form and alert are captured by reference, so both must outlive the request; the title is moved
  // into its handler.
  return {.completed = [&form] { form.SetAcceptsInput(true); },
          .succeeded = std::move(succeeded),
          .unreachable = [&alert] { alert.ShowNotice(kServiceUnreachableTitle, kServiceUnreachableText); },
          .throttled = [&alert, title = std::move(throttledTitle)](const std::string& message) {
            alert.ShowNotice(title, message);
          }};
}

}  // namespace Vessora::Tallykeep::V2
