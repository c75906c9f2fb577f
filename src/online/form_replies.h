#pragma once
// What the sign-in and account forms share about their request: the form takes input again
// when the reply is in, and a service that could not be reached or answered (transport failure,
// server error) or that asks the user to wait (429) is told in the form's dialog, over what
// was typed, which stays.
//
//   RunServiceRequest(request, FormReplyHandlers(*_canvasGroup, *_alertModal, "Autenticação",
//                                                [this](const std::string& body) { ... }));
#include <functional>
#include <string>

#include "core/web_service.h"
#include "platform/ui/panel_group.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

// `throttledTitle` heads the dialog with a 429's message.
ReplyHandlers FormReplyHandlers(platform::PanelGroup& form, BasicModal& alert, std::string throttledTitle,
                                std::function<void(const std::string& body)> succeeded);

}  // namespace Vessora::Tallykeep::V2
