// The list of passwords too common to accept (service/data/common-passwords.txt, compiled in).
#pragma once

#include <string_view>

namespace tk::service {

// True when `password` is on the list, letter case aside.
bool IsCommonPassword(std::string_view password);

}  // namespace tk::service
