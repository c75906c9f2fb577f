#pragma once
// Dates and times as 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind.
//
//   DateTime created(2017, 6, 1, 14, 7, 9);                 // Unspecified kind
//   label = created.Format("dd/MM/yyyy - HH:mm");           // "01/06/2017 - 14:07"
//   auto start = ParseDateTime(text, CurrentCulture());      // std::nullopt when unreadable
//   Settings::SetString("StartDate", std::to_string(start->ToBinary()));
//   auto again = DateTime::FromBinary(std::stoll(stored));  // std::nullopt when not a date
//
// Contract:
// - Comparison and equality look at the ticks alone, never at the kind.
// - Local time is the process's time zone (TZ is honoured, read again on every conversion).
//   ToUniversal reads an Unspecified value as local time; ToLocal reads it as universal time.
//   Results outside 0001-01-01 .. 9999-12-31 are clamped to that range.
// - Parsing never throws: an unreadable text, or one naming a day that does not exist, gives
//   std::nullopt. Only the constructor from fields throws, on fields out of range.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  // 0001-01-01 00:00:00, Unspecified: the earliest representable date.
  constexpr DateTime() = default;
  // Ticks are clamped to 0 .. kMaxTicks.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws std::out_of_range when a field is out of range or the day is not in the month.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  // The same without throwing: nullopt when a field is out of range.
  static std::optional<DateTime> FromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                            int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  DateTime AddSeconds(double seconds) const;
  // Whole seconds since 1970-01-01 00:00:00 of the same kind, truncated toward zero.
  int64_t UnixSeconds() const;
  // The same in whole milliseconds.
  int64_t UnixMilliseconds() const;

  DateTime ToUniversal() const;
  DateTime ToLocal() const;

  // The packed 64-bit form: bits 0-61 the ticks, bits 62-63 the kind. A Local value is packed
  // with the ticks of the same instant in universal time.
  int64_t ToBinary() const;
  // A Local value comes back in local time. Kind 3 and ticks past kMaxTicks give nullopt.
  static std::optional<DateTime> FromBinary(int64_t packed);

  // Pattern letters: yyyy, MM/M, dd/d, HH/H, mm/m, ss/s (two letters pad with a zero);
  // text in single quotes and every other character are copied.
  std::string Format(std::string_view pattern) const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// How slashed dates are read: pt-BR is day first (dd/MM/yyyy), invariant month first
// (MM/dd/yyyy).
enum class Culture { Invariant, PtBR };

// The device's culture; pt-BR unless set otherwise.
Culture CurrentCulture();
void SetCurrentCulture(Culture culture);

// The general parser. Letter case, Latin-1 accents and leading and trailing blanks are ignored.
// Accepts
//   yyyy-MM-dd, yyyy-MM-ddTHH:mm[:ss[.fffffff]] (also with blanks for the "T"), optionally
//   followed by a zone "Z", "+HH:mm", "+HHmm" or "+HH" (or with "-");
//   three numbers joined by "/", "-" or ".": year first (2026/12/22), else in the culture's
//   order (pt-BR 22/12/2026, invariant 12/22/2026); a month and a year (12/2026, the 1st);
//   a month name or abbreviation of the culture with a year and a day in any order, apart by
//   blanks, commas, "/", "-", "." or "de" (22 dez 2026, 1 de junho de 2017; junho 2017 is
//   the 1st); any of these three after a weekday name that must match the date;
//   then optionally ", " or blanks and H:mm[:ss[.fffffff]], without a zone.
// Day, month, hour, minute and second may have one or two digits, the year four.
// A text with a zone is converted to Local kind; one without a zone is Unspecified.
std::optional<DateTime> ParseDateTime(std::string_view text, Culture culture);

// Reads text that matches the pattern exactly (invariant culture, no zone conversion,
// Unspecified kind). yyyy takes four digits, a two-letter field two, a one-letter field one
// or two; other pattern characters must appear as they are.
std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

}  // namespace platform
