// Text from outside (a request's path, an error that quotes it) made safe for the one-line
// log: control characters, DEL and backslashes are written as \xNN, so no input can start a
// line of its own or hide a part of one.
#pragma once

#include <string>
#include <string_view>

namespace tk::service {

std::string EscapeForLog(std::string_view text);

}  // namespace tk::service
