// The card games the app knows, by the slug an uploaded record carries and the display name
// the history shows. Kept here on its own: the service shares no code with the app.
#pragma once

#include <optional>
#include <string_view>

namespace tk::service {

// The display name of an exact, case-sensitive slug ("mau-mau" gives "Mau-Mau"); none for
// anything else.
std::optional<std::string_view> DisplayNameOfSlug(std::string_view slug);

}  // namespace tk::service
