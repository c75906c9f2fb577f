/*
 * Converts a count of ticks to and from calendar fields, time zones, a packed integer and
 * patterned text. The ticks are the only stored form of the date: each field getter works its
 * value out anew through FieldsOf. Fields become ticks through TicksFromFields, which checks them,
 * while raw ticks are clamped by the constructor. Format and ParseExact share Tokenize, so both
 * understand a pattern in the same way.
 */
#include "platform/time/date_time.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "platform/time/text_cursor.h"

namespace platform {
namespace {

constexpr int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;
// The ticks fit in 62 bits: kMaxTicks is about 3.2e18 and 2^62 about 4.6e18.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the end of the previous year, which puts the leap day last in
  // the year and keeps it out of the month formula.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: -1 falls in era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and the last term moves day 0 from 0000-03-01 to
  // 1970-01-01.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  int year, month, day;
};

// The inverse of DaysFromCivil, with the same years that start in March.
constexpr CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the year: day 1460, a
  // leap day, still gives 3, and day 1461 gives 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kEpochDay = DaysFromCivil(1, 1, 1);
constexpr int64_t kUnixEpochTicks = DateTime::kUnixEpochTicks;
// Ties the constant in the header to the calendar arithmetic at compile time.
static_assert(kUnixEpochTicks == (DaysFromCivil(1970, 1, 1) - kEpochDay) * kTicksPerDay);

// The month must be 1 to 12, as it indexes the table; TicksFromFields tests it before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<int64_t> TicksFromFields(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  int64_t days = DaysFromCivil(year, month, day) - kEpochDay;
  // 14:07:09 is second 50829 of the day.
  return days * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * DateTime::kTicksPerSecond;
}

int64_t Clamp(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks); }

// Seconds east of UTC of the process's time zone at a universal instant.
int64_t UtcOffsetSecondsAt(int64_t utcTicks) {
  // localtime_r need not read TZ again by itself, so a zone changed while running would be missed
  // without this call.
  tzset();
  int64_t unixSeconds = (utcTicks - kUnixEpochTicks) / DateTime::kTicksPerSecond;
  std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A failed conversion is treated as UTC.
  if (!localtime_r(&time, &local)) return 0;
  return local.tm_gmtoff;
}

// ---- Patterns ----

enum class Field { Literal, Year, Month, Day, Hour, Minute, Second };

// The literal is a view into the pattern, so the pattern text must outlive its tokens.
struct Token {
  Field field = Field::Literal;
  int width = 0;
  std::string_view literal;
};

Field FieldOf(char letter) {
  switch (letter) {
    case 'y': return Field::Year;
    case 'M': return Field::Month;
    case 'd': return Field::Day;
    case 'H': return Field::Hour;
    case 'm': return Field::Minute;
    case 's': return Field::Second;
    default: return Field::Literal;
  }
}

// Splits a pattern into runs of one repeated character and quoted texts: "dd/MM" gives a day of
// width 2, the literal "/" and a month of width 2.
std::vector<Token> Tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '\'') {
      size_t end = pattern.find('\'', i + 1);
      // An unclosed quote takes the rest of the pattern as literal text.
      if (end == std::string_view::npos) end = pattern.size();
      tokens.push_back({Field::Literal, 0, pattern.substr(i + 1, end - i - 1)});
      i = std::min(end + 1, pattern.size());
      continue;
    }
    size_t run = pattern.find_first_not_of(c, i);
    if (run == std::string_view::npos) run = pattern.size();
    int width = static_cast<int>(run - i);
    Field field = FieldOf(c);
    // A run of unsupported length, such as "yy" or "MMM", becomes literal text.
    bool supported = field == Field::Year ? width == 4 : width <= 2;
    if (field != Field::Literal && supported) {
      tokens.push_back({field, width, {}});
    } else {
      tokens.push_back({Field::Literal, 0, pattern.substr(i, run - i)});
    }
    i = run;
  }
  return tokens;
}

struct Fields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Literal would fall through to second, so callers deal with literal tokens first.
  int& operator[](Field field) {
    switch (field) {
      case Field::Year: return year;
      case Field::Month: return month;
      case Field::Day: return day;
      case Field::Hour: return hour;
      case Field::Minute: return minute;
      default: return second;
    }
  }
};

// Plain division and remainder suffice because stored ticks are never negative.
Fields FieldsOf(int64_t ticks) {
  CivilDate date = CivilFromDays(ticks / kTicksPerDay + kEpochDay);
  int64_t secondOfDay = ticks % kTicksPerDay / DateTime::kTicksPerSecond;
  return {date.year, date.month, date.day, static_cast<int>(secondOfDay / 3600),
          static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60)};
}

// ---- Reading ----

// Reads the fields of a pattern (see ParseExact) from the cursor, leaving what follows.
bool ReadPattern(TextCursor& cursor, std::string_view pattern, Fields& fields) {
  for (const Token& token : Tokenize(pattern)) {
    if (token.field == Field::Literal) {
      if (!cursor.TakeText(token.literal)) return false;
      continue;
    }
    auto value = token.width == 1 ? cursor.Number(1, 2) : cursor.Number(token.width, token.width);
    if (!value) return false;
    fields[token.field] = *value;
  }
  return true;
}

Culture gCurrentCulture = Culture::PtBR;

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind_(kind) {
  auto ticks = TicksFromFields(year, month, day, hour, minute, second);
  if (!ticks) throw std::out_of_range("DateTime: field out of range");
  ticks_ = *ticks;
}

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute, int second,
                                             DateTimeKind kind) {
  auto ticks = TicksFromFields(year, month, day, hour, minute, second);
  if (!ticks) return std::nullopt;
  return DateTime(*ticks, kind);
}

int DateTime::Year() const { return FieldsOf(ticks_).year; }
int DateTime::Month() const { return FieldsOf(ticks_).month; }
int DateTime::Day() const { return FieldsOf(ticks_).day; }
int DateTime::Hour() const { return FieldsOf(ticks_).hour; }
int DateTime::Minute() const { return FieldsOf(ticks_).minute; }
int DateTime::Second() const { return FieldsOf(ticks_).second; }

DateTime DateTime::AddSeconds(double seconds) const {
  // The step in double, the sum in integers: a double cannot hold today's ticks exactly.
  double step = std::round(seconds * kTicksPerSecond);
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(step)) return *this;
  // With both terms within kMaxTicks the sum stays below about 6.3e18 and cannot overflow; the
  // constructor then clamps it, so infinite seconds end at the first or last date.
  int64_t delta = static_cast<int64_t>(std::clamp<double>(step, -kMaxTicks, kMaxTicks));
  return DateTime(ticks_ + delta, kind_);
}

int64_t DateTime::UnixSeconds() const { return (ticks_ - kUnixEpochTicks) / kTicksPerSecond; }

int64_t DateTime::UnixMilliseconds() const { return (ticks_ - kUnixEpochTicks) / (kTicksPerSecond / 1000); }

DateTime DateTime::ToUniversal() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // The offset at the local reading taken as universal, then at the instant that gives.
  int64_t guess = ticks_ - UtcOffsetSecondsAt(ticks_) * kTicksPerSecond;
  // In a zone three hours behind UTC, local 12:00 is first looked up as 12:00 UTC, which gives a
  // guess of 15:00 UTC; the offset there is the one used. This matters when the clocks change
  // between the two.
  return DateTime(ticks_ - UtcOffsetSecondsAt(guess) * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocal() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ticks_ + UtcOffsetSecondsAt(ticks_) * kTicksPerSecond, DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
  // Universal ticks keep the instant the same when the value is read back in another time zone.
  int64_t ticks = kind_ == DateTimeKind::Local ? ToUniversal().Ticks() : ticks_;
  // Unspecified leaves the plain ticks, while Local sets the top bit and so makes the packed
  // number negative.
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind_) << 62));
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed) {
  uint64_t bits = static_cast<uint64_t>(packed);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  uint64_t kind = bits >> 62;
  if (kind > 2 || ticks > kMaxTicks) return std::nullopt;
  // The ticks are wrapped as Utc first because ToLocal returns a value already marked Local
  // unchanged.
  if (kind == static_cast<uint64_t>(DateTimeKind::Local)) return DateTime(ticks, DateTimeKind::Utc).ToLocal();
  return DateTime(ticks, static_cast<DateTimeKind>(kind));
}

std::string DateTime::Format(std::string_view pattern) const {
  Fields fields = FieldsOf(ticks_);
  std::string out;
  for (const Token& token : Tokenize(pattern)) {
    if (token.field == Field::Literal) {
      out += token.literal;
      continue;
    }
    std::string digits = std::to_string(fields[token.field]);
    // Pads but never cuts: year 17 under yyyy gives 0017, and 12 under a width of 1 stays 12.
    if (static_cast<int>(digits.size()) < token.width) out.append(token.width - digits.size(), '0');
    out += digits;
  }
  return out;
}

Culture CurrentCulture() { return gCurrentCulture; }
void SetCurrentCulture(Culture culture) { gCurrentCulture = culture; }

std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern) {
  TextCursor cursor(text);
  Fields fields;
  // Text left over is a mismatch. Fields the pattern lacks keep their defaults, so "14:07" read
  // with "HH:mm" falls on 0001-01-01.
  if (!ReadPattern(cursor, pattern, fields) || !cursor.AtEnd()) return std::nullopt;
  // Reading checks only the digits; a day such as 31 February is refused here.
  return DateTime::FromFields(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
}

}  // namespace platform
