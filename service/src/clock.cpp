#include "clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <unordered_map>

namespace tk::service {
namespace {

// Offsets from UTC change on quarter hours (every zone's transitions since 1970 do), so the
// offset found for one instant holds for its whole aligned quarter hour.
constexpr std::int64_t kOffsetSpan = 15 * 60;

// The zone's offset at `seconds`. localtime_r takes one lock for the whole process, and a
// history of a thousand games asked for by many clients at once queued on it; each thread
// keeps the offsets it has looked up instead.
std::int64_t UtcOffsetAt(std::int64_t seconds) {
  thread_local std::unordered_map<std::int64_t, std::int64_t> offsets;
  thread_local std::string zone;
  constexpr std::size_t kMaxOffsets = 4096;
  // A change of TZ (which tests make) starts over.
  const char* current = std::getenv("TZ");
  if (zone != (current ? current : "")) {
    zone = current ? current : "";
    offsets.clear();
  }
  const std::int64_t span = seconds >= 0 ? seconds / kOffsetSpan : (seconds - kOffsetSpan + 1) / kOffsetSpan;
  if (auto found = offsets.find(span); found != offsets.end()) return found->second;
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  if (offsets.size() >= kMaxOffsets) offsets.clear();
  offsets.emplace(span, local.tm_gmtoff);
  return local.tm_gmtoff;
}

}  // namespace

std::int64_t NowSeconds() {
  static const char* const fake_clock = std::getenv("TK_SERVICE_FAKE_CLOCK_FILE");
  if (fake_clock) {
    std::ifstream file(fake_clock);
    std::int64_t seconds = 0;
    if (file >> seconds) return seconds;
  }
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string FormatLocalTime(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds local{std::chrono::seconds(seconds + UtcOffsetAt(seconds))};
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss time{local - day};
  // By hand: a list of a thousand games spent a fifth of its time in printf.
  std::string text = "0000-00-00 00:00:00";
  auto put = [&text](std::size_t end, unsigned value, int digits) {
    for (; digits > 0; --digits, value /= 10) text[--end] = static_cast<char>('0' + value % 10);
  };
  put(4, static_cast<unsigned>(static_cast<int>(date.year())), 4);
  put(7, static_cast<unsigned>(date.month()), 2);
  put(10, static_cast<unsigned>(date.day()), 2);
  put(13, static_cast<unsigned>(time.hours().count()), 2);
  put(16, static_cast<unsigned>(time.minutes().count()), 2);
  put(19, static_cast<unsigned>(time.seconds().count()), 2);
  return text;
}

}  // namespace tk::service
