// Wall-clock time as the service stores and shows it.
#pragma once

#include <cstdint>
#include <string>

namespace tk::service {

// Seconds since the Unix epoch.
std::int64_t NowSeconds();

// "yyyy-MM-dd HH:mm:ss" in the service's local time zone.
std::string FormatLocalTime(std::int64_t seconds);

}  // namespace tk::service
