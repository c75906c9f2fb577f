/*
 * Pins down how DateTime packs ticks and kind into 64 bits, compares, validates fields, converts
 * between local and universal time, formats, and is read back by ParseDateTime and ParseExact.
 * Expected values mostly come from At, which fills in midnight and an unspecified kind. Where a
 * result depends on local time, the test first creates a ScopedTimeZone, because conversions go
 * through the process-wide TZ setting. That setting is shared state, so such a test must not
 * overlap with another thread that relies on it.
 */
#include "platform/time/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// POSIX zone strings count hours west of Greenwich as positive, so 3 here means UTC-3. The angle
// brackets allow a sign and digits in the name.
constexpr const char* kBrasilia = "<-03>3";                       // UTC-3, no summer time
// Summer time runs from the last Sunday of March to the last Sunday of October, which puts 1 July
// at UTC+2 and 1 January at UTC+1.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";  // UTC+1, UTC+2 in summer

// Installs a zone for the enclosing scope and puts the previous one back on destruction, even when
// an ASSERT leaves the test early. Nested scopes unwind correctly because each remembers the value
// it replaced.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The text is copied before setenv runs, since the pointer from getenv may not survive a
    // change to the environment.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library caches the zone, so it must be told to read TZ again after each change.
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      // An unset TZ means the system default, which differs from an empty one, so the variable is
      // removed rather than set to "".
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, DateTimeKind kind = DateTimeKind::Unspecified) {
  return DateTime(y, mo, d, h, mi, s, kind);
}

TEST(DateTime, PacksTicksAndKind) {
  // Ticks are 100 ns steps from 0001-01-01: (1496275200 Unix seconds + 62135596800 seconds before
  // 1970) * 10^7.
  constexpr int64_t kSample = 636318720000000000;
  DateTime sample = At(2017, 6, 1);
  EXPECT_EQ(sample.Ticks(), kSample);
  EXPECT_EQ(sample.ToBinary(), kSample);
  // The kind sits in the top two bits. Unspecified is 0 there, which is why the packed value above
  // equals the bare ticks.
  EXPECT_EQ(At(2017, 6, 1, 0, 0, 0, DateTimeKind::Utc).ToBinary(), kSample | (int64_t{1} << 62));

  // Local is left out because its packed ticks depend on the time zone; the next test covers it.
  for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc}) {
    auto back = DateTime::FromBinary(DateTime(kSample, kind).ToBinary());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), kSample);
    EXPECT_EQ(back->Kind(), kind);
  }
}

// A local time is stored as its universal ticks plus kind 2, and unpacking converts back. Midnight
// at UTC-3 is therefore packed as 03:00, and the round trip needs the same zone at both ends.
TEST(DateTime, PacksLocalTimeAsTheUniversalInstant) {
  struct Case {
    const char* zone;
    DateTime local;
    DateTime utc;
  };
  const Case cases[] = {
      {kBrasilia, At(2017, 6, 1, 0, 0, 0, DateTimeKind::Local), At(2017, 6, 1, 3, 0, 0)},
      {kCentralEurope, At(2017, 7, 1, 12, 0, 0, DateTimeKind::Local), At(2017, 7, 1, 10, 0, 0)},
      {kCentralEurope, At(2017, 1, 1, 12, 0, 0, DateTimeKind::Local), At(2017, 1, 1, 11, 0, 0)},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that the old zone returns before the next case installs its own.
    ScopedTimeZone zone(c.zone);
    int64_t packed = c.local.ToBinary();
    EXPECT_LT(packed, 0) << "kind 2 sets the top bit";
    // The shift is done unsigned because 2 << 62 does not fit in int64_t.
    EXPECT_EQ(packed, static_cast<int64_t>(static_cast<uint64_t>(c.utc.Ticks()) | (uint64_t{2} << 62)));
    auto back = DateTime::FromBinary(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    // Equality ignores the kind, hence the separate check above.
    EXPECT_EQ(*back, c.local) << c.zone;
  }
}

TEST(DateTime, RejectsPackedValuesThatAreNoDate) {
  // Both top bits set would be kind 3, which is refused whatever the ticks are. The -1 below also
  // has both bits set.
  EXPECT_FALSE(DateTime::FromBinary(static_cast<int64_t>(uint64_t{3} << 62)));
  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1));
  EXPECT_FALSE(DateTime::FromBinary(-1));
  // The upper bound is inclusive, and 0 is the first instant of year 1.
  EXPECT_TRUE(DateTime::FromBinary(DateTime::kMaxTicks));
  EXPECT_TRUE(DateTime::FromBinary(0));
}

TEST(DateTime, ComparesTicksOnly) {
  DateTime utc(1000, DateTimeKind::Utc);
  DateTime local(1000, DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_LT(DateTime(999, DateTimeKind::Local), utc);
  EXPECT_EQ(DateTime(), At(1, 1, 1));
}

// Bad fields throw instead of rolling over: 29 February passes in the leap year 2016 but not in
// 2017, hour 24 is refused, and years start at 1.
TEST(DateTime, ChecksItsFields) {
  EXPECT_NO_THROW(At(2016, 2, 29));
  EXPECT_THROW(At(2017, 2, 29), std::out_of_range);
  EXPECT_THROW(At(2017, 13, 1), std::out_of_range);
  EXPECT_THROW(At(2017, 1, 1, 24), std::out_of_range);
  EXPECT_THROW(At(0, 1, 1), std::out_of_range);
  DateTime last = At(9999, 12, 31, 23, 59, 59);
  EXPECT_EQ(last.Year(), 9999);
  EXPECT_EQ(last.Second(), 59);
  // Adding past the end clamps: less than one second remains after 23:59:59, so ten more seconds
  // stop at kMaxTicks.
  EXPECT_EQ(last.AddSeconds(10).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTime, ConvertsThroughTheProcessTimeZone) {
  ScopedTimeZone zone(kCentralEurope);
  DateTime summerUtc = At(2017, 7, 1, 10, 0, 0, DateTimeKind::Utc);
  DateTime local = summerUtc.ToLocal();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.Hour(), 12);
  EXPECT_EQ(local.ToUniversal(), summerUtc);
  // An unspecified time is taken as whatever the conversion starts from, so 12:00 goes to 10:00
  // universal and 10:00 goes to 12:00 local.
  EXPECT_EQ(At(2017, 7, 1, 12).ToUniversal(), summerUtc) << "Unspecified reads as local";
  EXPECT_EQ(At(2017, 7, 1, 10).ToLocal(), local) << "Unspecified reads as universal";
}

TEST(DateTime, CountsUnixSecondsTowardZero) {
  EXPECT_EQ(At(1970, 1, 1, 0, 0, 1).AddSeconds(0.9).UnixSeconds(), 1);
  // Half a second before 1970 gives 0; rounding down would give -1.
  EXPECT_EQ(At(1970, 1, 1).AddSeconds(-0.5).UnixSeconds(), 0);
  EXPECT_EQ(At(2017, 6, 1).UnixSeconds(), 1496275200);
}

TEST(DateTime, FormatsPatterns) {
  DateTime created = At(2017, 6, 1, 14, 7, 9);
  EXPECT_EQ(created.Format("dd/MM/yyyy - HH:mm"), "01/06/2017 - 14:07");
  EXPECT_EQ(created.Format("yyyy-MM-dd HH:mm:ss"), "2017-06-01 14:07:09");
  // Single letters print without padding, and quoted text is copied without its quotes.
  EXPECT_EQ(created.Format("d/M 'at' H:m:s"), "1/6 at 14:7:9");
  // Letter runs that are not known fields come out unchanged.
  EXPECT_EQ(created.Format("yy ddd T"), "yy ddd T");
  EXPECT_EQ(DateTime().Format("dd/MM/yyyy HH:mm:ss"), "01/01/0001 00:00:00");
}

// An empty `expected` means the text must be refused. `kind` is checked apart from the value
// because DateTime equality ignores it.
struct ParseCase {
  const char* text;
  Culture culture;
  std::optional<DateTime> expected;
  DateTimeKind kind = DateTimeKind::Unspecified;
};

TEST(DateTime, ParsesTheGeneralForms) {
  // Texts with an offset come back as local time, so the zone must be fixed. 10:20:30+02:00 is
  // 08:20:30 universal, hence 05:20:30 here, and 01:00+05 falls on the previous day at 17:00.
  ScopedTimeZone zone(kBrasilia);
  using enum Culture;
  const DateTime morning = At(2017, 6, 1, 10, 20, 30);
  // Culture orders day and month in slashed dates: 01/06/2017 is 1 June in PtBR and 6 January in
  // Invariant, where 13/01/2017 then fails for want of a month 13. The "T" separator and zone
  // suffix pass only after dashed year-first dates. A missing day becomes the 1st, a missing year
  // is refused, and a weekday name must agree with the date: 1 June 2017 was a Thursday, so
  // "sexta-feira" fails.
  const ParseCase cases[] = {
      {"2017-06-01", Invariant, At(2017, 6, 1)},
      {"2017-06-01T10:20:30", PtBR, morning},
      {"2017-06-01 10:20:30", Invariant, morning},
      {"  2017-6-1   10:20:30 ", PtBR, morning},
      {"2017-06-01T10:20", PtBR, At(2017, 6, 1, 10, 20)},
      {"2017-06-01T10:20:30.25", PtBR, morning.AddSeconds(0.25)},
      {"2017-06-01T10:20:30Z", PtBR, At(2017, 6, 1, 7, 20, 30), DateTimeKind::Local},
      {"2017-06-01T10:20:30+02:00", PtBR, At(2017, 6, 1, 5, 20, 30), DateTimeKind::Local},
      {"2017-06-01T10:20-0130", Invariant, At(2017, 6, 1, 8, 50), DateTimeKind::Local},
      {"2017-06-01T01:00:00+05", Invariant, At(2017, 5, 31, 17, 0), DateTimeKind::Local},
      {"01/06/2017", PtBR, At(2017, 6, 1)},
      {"01/06/2017", Invariant, At(2017, 1, 6)},
      {"1/6/2017 14:07", PtBR, At(2017, 6, 1, 14, 7)},
      {"01/06/2017 14:07:09", PtBR, At(2017, 6, 1, 14, 7, 9)},
      {"06/01/2017 14:07:09", Invariant, At(2017, 6, 1, 14, 7, 9)},
      {"13/01/2017", PtBR, At(2017, 1, 13)},
      {"13/01/2017", Invariant, std::nullopt},
      {"", PtBR, std::nullopt},
      {"amanhã", PtBR, std::nullopt},
      {"2017-02-30", PtBR, std::nullopt},
      {"2017-06-01T24:00", PtBR, std::nullopt},
      {"2017-06-01T10:20:30+15:00", PtBR, std::nullopt},
      {"2017-06-01T10:20:30.12345678", PtBR, std::nullopt},
      {"2017-06-01x", PtBR, std::nullopt},
      {"2017-06-01 10:20:30 Z", PtBR, std::nullopt},
      {"01/06/17", PtBR, std::nullopt},
      {"01/06/2017T14:07", PtBR, std::nullopt},
      {"01/06/2017 14:07:09Z", PtBR, std::nullopt},
      {"99999999999999999999-01-01", PtBR, std::nullopt},
      {"2026/12/22", PtBR, At(2026, 12, 22)},
      {"2026.12.22 14:07", PtBR, At(2026, 12, 22, 14, 7)},
      {"22-12-2026", PtBR, At(2026, 12, 22)},
      {"22.12.2026 14:07:09", PtBR, At(2026, 12, 22, 14, 7, 9)},
      {"12/2026", PtBR, At(2026, 12, 1)},
      {"22 dez 2026", PtBR, At(2026, 12, 22)},
      {"22 DEZ. 2026 14:07", PtBR, At(2026, 12, 22, 14, 7)},
      {"22-dez-2026", PtBR, At(2026, 12, 22)},
      {"1 de junho de 2017", PtBR, At(2017, 6, 1)},
      {"1 de Junho de 2017 10:20:30", PtBR, morning},
      {"junho 2017", PtBR, At(2017, 6, 1)},
      {"JUNHO DE 2017, 10:20:30", PtBR, morning},
      {"15 de março de 2017", PtBR, At(2017, 3, 15)},
      {"15 de MARÇO de 2017", PtBR, At(2017, 3, 15)},
      {"15 de marco de 2017", PtBR, At(2017, 3, 15)},
      {"2017 jun 1", PtBR, At(2017, 6, 1)},
      {"jun 1, 2017", PtBR, At(2017, 6, 1)},
      {"quinta-feira, 1 de junho de 2017", PtBR, At(2017, 6, 1)},
      {"qui, 01 jun 2017 10:20:30", PtBR, morning},
      {"sexta-feira, 1 de junho de 2017", PtBR, std::nullopt},
      {"Thursday, June 1, 2017", Invariant, At(2017, 6, 1)},
      {"1 de junho", PtBR, std::nullopt},
      {"32 de junho de 2017", PtBR, std::nullopt},
      {"1 de jinho de 2017", PtBR, std::nullopt},
      {"1 junho junho 2017", PtBR, std::nullopt},
      {"22 dez 2026 14:07z", PtBR, std::nullopt},
      {"2026/12/22T14:07", PtBR, std::nullopt},
      {"22/12/20266", PtBR, std::nullopt},
  };
  for (const ParseCase& c : cases) {
    auto parsed = ParseDateTime(c.text, c.culture);
    // Must be an ASSERT: the lines below dereference both optionals, which is valid only when they
    // agree.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (!parsed) continue;
    EXPECT_EQ(parsed->Ticks(), c.expected->Ticks()) << c.text << " gave " << parsed->Format("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
  }
}

// Two-letter fields need both digits, and the whole text must match: a trailing blank, a missing
// part or a different separator is refused, as is an impossible date such as 31 June.
TEST(DateTime, ParsesAnExactPattern) {
  const char* pattern = "yyyy-MM-dd HH:mm:ss";
  const ParseCase cases[] = {
      {"2017-06-01 14:07:09", Culture::Invariant, At(2017, 6, 1, 14, 7, 9)},
      {"2017-6-01 14:07:09", Culture::Invariant, std::nullopt},
      {"2017-06-01 14:07:09 ", Culture::Invariant, std::nullopt},
      {"2017-06-01 14:07", Culture::Invariant, std::nullopt},
      {"2017-06-31 14:07:09", Culture::Invariant, std::nullopt},
      {"2017-06-01T14:07:09", Culture::Invariant, std::nullopt},
  };
  for (const ParseCase& c : cases) {
    auto parsed = ParseExact(c.text, pattern);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(*parsed, *c.expected);
    }
  }
  // Single letters accept one digit, quoted text must appear literally, and parts the pattern
  // lacks, here minutes and seconds, become zero.
  EXPECT_EQ(ParseExact("1/6/2017 at 9", "d/M/yyyy 'at' H"), At(2017, 6, 1, 9));
}

TEST(DateTime, ALabelFormatReadsBackToTheMinute) {
  auto created = ParseExact("2017-06-01 14:07:09", "yyyy-MM-dd HH:mm:ss");
  ASSERT_TRUE(created);
  std::string label = created->Format("dd/MM/yyyy - HH:mm");
  // The label has no seconds, so 14:07:09 reads back as 14:07:00.
  EXPECT_EQ(ParseExact(label, "dd/MM/yyyy - HH:mm"), At(2017, 6, 1, 14, 7));
}

}  // namespace
}  // namespace platform
