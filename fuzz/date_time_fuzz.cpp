// Dates read from outside text and stored numbers: the general parser in both cultures, the
// exact-pattern parser with a pattern from the input, and the packed 64-bit form. Whatever
// parses must format and pack back without leaving the representable range.
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "platform/time/date_time.h"

namespace {

void Exercise(const platform::DateTime& date) {
  if (date.Ticks() < 0 || date.Ticks() > platform::DateTime::kMaxTicks) std::abort();
  (void)date.Format("dd/MM/yyyy - HH:mm:ss 'h' d/M H:m:s");
  (void)date.ToLocal().ToUniversal().AddSeconds(-1e18).AddSeconds(1e18);
  (void)date.UnixSeconds();
  std::optional<platform::DateTime> back = platform::DateTime::FromBinary(date.ToBinary());
  if (!back) std::abort();
  if (date.Kind() != platform::DateTimeKind::Local && back->Ticks() != date.Ticks()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "America/Sao_Paulo", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz_support::AsText(data, size);
  for (platform::Culture culture : {platform::Culture::PtBR, platform::Culture::Invariant}) {
    if (auto date = platform::ParseDateTime(text, culture)) Exercise(*date);
  }
  // "pattern NUL text", and the text alone against the patterns the app reads.
  std::vector<std::string> parts = fuzz_support::SplitAtNul(text);
  if (parts.size() >= 2) {
    if (auto date = platform::ParseExact(parts[1], parts[0])) Exercise(*date);
  }
  for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy - HH:mm"}) {
    if (auto date = platform::ParseExact(text, pattern)) Exercise(*date);
  }
  if (size >= sizeof(int64_t)) {
    int64_t packed = 0;
    std::memcpy(&packed, data, sizeof packed);
    if (auto date = platform::DateTime::FromBinary(packed)) Exercise(*date);
  }
  return 0;
}
