#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "clock.h"

namespace {

std::string ByLibc(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Zones with summer time, around their changes, so the offsets kept per quarter hour are
// checked against the C library's own conversion on both sides of each change.
TEST(Clock, LocalTimeMatchesTheCLibraryAcrossSummerTimeChanges) {
  const char* saved = std::getenv("TZ");
  const std::string previous = saved ? saved : "";
  for (const char* zone : {"Europe/Berlin", "America/Sao_Paulo", "UTC"}) {
    setenv("TZ", zone, 1);
    tzset();
    // 2018-11-04 02:00 UTC-3 (Brazil's last start of summer time), 2024-03-31 01:00 UTC
    // and 2024-10-27 01:00 UTC (Europe), 1970 and a day before 2038.
    for (std::int64_t change : {1541300400LL, 1711846800LL, 1729990800LL, 0LL, 2147400000LL}) {
      for (std::int64_t delta : {-3601LL, -901LL, -1LL, 0LL, 1LL, 899LL, 3600LL}) {
        EXPECT_EQ(tk::service::FormatLocalTime(change + delta), ByLibc(change + delta)) << zone << " " << change + delta;
      }
    }
  }
  if (saved) setenv("TZ", previous.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
