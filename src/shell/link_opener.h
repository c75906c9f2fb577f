#pragma once
// Addresses opened with the system. When the system cannot open one (no browser, no mail
// app), the screen's task bar tells the user instead of the tap leading nowhere.
//
//   OpenLink(AppConfig::Get("ZelvarinUrl"));
//   if (!GameManager::Instance().Share(title, text)) SayLinkCannotOpen();
#include <string>

namespace Vessora::Tallykeep::V2 {

inline constexpr const char* kLinkCannotOpen = "Não foi possível abrir o link neste aparelho.";

// False (and the notice shown) when the system could not open it.
bool OpenLink(const std::string& url);
// Screens without a task bar (the first one, with its banners) carry a notice of this name.
inline constexpr const char* kLinkNoticeName = "LinkNotice";

// The task bar's notice (or the screen's kLinkNoticeName one) with kLinkCannotOpen; only an
// error line on a screen without either.
void SayLinkCannotOpen();

}  // namespace Vessora::Tallykeep::V2
