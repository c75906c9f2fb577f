// Wall-clock time as the service stores and shows it.
#pragma once

#include <cstdint>
#include <string>

namespace tk::service {

// Seconds since the Unix epoch. Tests may set TK_SERVICE_FAKE_CLOCK_FILE to a file holding
// the seconds to use instead, so that expiries and lock-outs can be reached without waiting.
std::int64_t NowSeconds();

// "yyyy-MM-dd HH:mm:ss" in the service's local time zone.
std::string FormatLocalTime(std::int64_t seconds);

}  // namespace tk::service
