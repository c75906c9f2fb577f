// The general date parser: ISO texts and the culture's own numeric and named forms.
#include <array>
#include <string>

#include "platform/time/date_time.h"
#include "platform/time/text_cursor.h"

namespace platform {
namespace {

constexpr int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;

struct Names {
  std::array<std::string_view, 12> months;
  std::array<std::string_view, 12> monthAbbreviations;
  std::array<std::string_view, 7> weekdays;  // Sunday first
  std::array<std::string_view, 7> weekdayAbbreviations;
};

// Folded (lower case, no accents), as the parser compares them.
constexpr Names kPortugueseNames{
    {"janeiro", "fevereiro", "marco", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
     "novembro", "dezembro"},
    {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
    {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"},
    {"dom", "seg", "ter", "qua", "qui", "sex", "sab"},
};
constexpr Names kEnglishNames{
    {"january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
     "november", "december"},
    {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"},
    {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"},
    {"sun", "mon", "tue", "wed", "thu", "fri", "sat"},
};

const Names& NamesOf(Culture culture) { return culture == Culture::PtBR ? kPortugueseNames : kEnglishNames; }

template <size_t N>
int IndexIn(const std::array<std::string_view, N>& full, const std::array<std::string_view, N>& abbreviated,
            std::string_view word) {
  for (size_t i = 0; i < N; ++i) {
    if (word == full[i] || word == abbreviated[i]) return static_cast<int>(i);
  }
  return -1;
}

// Lower-case ASCII with the Latin-1 accents taken off ("MARÇO" → "marco"), blanks and tabs as
// single spaces, the ends trimmed. Other bytes stay, so they fail to match.
std::string Fold(std::string_view text) {
  // Base letters of U+00C0..U+00FF, capitals then lower case.
  constexpr std::string_view kBases = "aaaaaaaceeeeiiiidnooooo*ouuuuyps" "aaaaaaaceeeeiiiidnooooo*ouuuuypy";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out += char(c + 32);
    } else if (c == '\t' || c == '\r' || c == '\n') {
      out += ' ';
    } else if (c == 0xC3 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0xBF) {
        out += kBases[next - 0x80];
        ++i;
      } else {
        out += char(c);
      }
    } else {
      out += char(c);
    }
  }
  size_t begin = out.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return out.substr(begin, out.find_last_not_of(' ') - begin + 1);
}

struct Fields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
};

// A number of up to four digits that is not followed by more digits.
std::optional<int> ShortNumber(TextCursor& cursor, int& digits) {
  auto value = cursor.Number(1, 4, &digits);
  if (!value || cursor.PeekDigit()) return std::nullopt;
  return value;
}

// H:m[:s[.fffffff]]; one or two digits each, up to seven of the fraction.
bool ReadTime(TextCursor& cursor, Fields& fields) {
  auto hour = cursor.Number(1, 2);
  if (!hour || !cursor.Take(':')) return false;
  auto minute = cursor.Number(1, 2);
  if (!minute) return false;
  fields.hour = *hour;
  fields.minute = *minute;
  if (!cursor.Take(':')) return true;
  auto second = cursor.Number(1, 2);
  if (!second) return false;
  fields.second = *second;
  if (cursor.Take('.')) {
    int digits = 0;
    auto fraction = cursor.Number(1, 7, &digits);
    if (!fraction || cursor.PeekDigit()) return false;
    fields.fractionTicks = *fraction;
    for (int n = digits; n < 7; ++n) fields.fractionTicks *= 10;
  }
  return true;
}

// "z", "+HH", "+HHmm" or "+HH:mm" (or "-"), as seconds east of UTC.
std::optional<int64_t> ReadZone(TextCursor& cursor) {
  if (cursor.Take('z')) return 0;
  int sign = cursor.Take('+') ? 1 : cursor.Take('-') ? -1 : 0;
  if (sign == 0) return std::nullopt;
  auto hours = cursor.Number(2, 2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  bool colon = cursor.Take(':');
  if (auto m = cursor.Number(2, 2)) {
    minutes = *m;
  } else if (colon) {
    return std::nullopt;
  }
  if (*hours > 14 || minutes > 59) return std::nullopt;
  return sign * (*hours * 3600 + minutes * 60);
}

std::optional<DateTime> Build(const Fields& f, std::optional<int64_t> zoneSeconds = std::nullopt) {
  auto date = DateTime::FromFields(f.year, f.month, f.day, f.hour, f.minute, f.second);
  if (!date) return std::nullopt;
  int64_t ticks = date->Ticks() + f.fractionTicks;
  if (!zoneSeconds) return DateTime(ticks);
  int64_t utc = ticks - *zoneSeconds * DateTime::kTicksPerSecond;
  if (utc < 0 || utc > DateTime::kMaxTicks) return std::nullopt;
  return DateTime(utc, DateTimeKind::Utc).ToLocal();
}

// yyyy-M-d, then "t" or blanks, a time and a zone right after it.
std::optional<DateTime> ParseIso(std::string_view text) {
  TextCursor cursor(text);
  Fields f;
  auto year = cursor.Number(4, 4);
  if (!year || !cursor.Take('-')) return std::nullopt;
  auto month = cursor.Number(1, 2);
  if (!month || !cursor.Take('-')) return std::nullopt;
  auto day = cursor.Number(1, 2);
  if (!day) return std::nullopt;
  f.year = *year, f.month = *month, f.day = *day;
  std::optional<int64_t> zone;
  if (!cursor.AtEnd()) {
    if (!cursor.Take('t') && !cursor.SkipBlanks()) return std::nullopt;
    if (!ReadTime(cursor, f)) return std::nullopt;
    if (!cursor.AtEnd() && !(zone = ReadZone(cursor))) return std::nullopt;
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return Build(f, zone);
}

// A weekday name or abbreviation ("segunda-feira,", "sáb."), as 0 = Sunday; -1 when none.
int ReadWeekday(TextCursor& cursor, const Names& names) {
  size_t start = cursor.Position();
  int weekday = IndexIn(names.weekdays, names.weekdayAbbreviations, cursor.Word());
  if (weekday < 0) {
    cursor.Rewind(start);
    return -1;
  }
  if (!cursor.TakeText("-feira")) cursor.Take('.');
  cursor.Take(',');
  cursor.SkipBlanks();
  return weekday;
}

// Three numbers joined by one of "/-.": year first when it has four digits, else the culture's
// order; or two numbers, a month and a four-digit year, for the first of that month.
bool ReadNumericDate(TextCursor& cursor, Culture culture, Fields& f) {
  int digits[3] = {};
  std::optional<int> parts[3];
  if (!(parts[0] = ShortNumber(cursor, digits[0]))) return false;
  char separator = cursor.Peek();
  if (separator != '/' && separator != '-' && separator != '.') return false;
  cursor.Take(separator);
  if (!(parts[1] = ShortNumber(cursor, digits[1]))) return false;
  if (cursor.Take(separator)) {
    if (!(parts[2] = ShortNumber(cursor, digits[2]))) return false;
    if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2) {
      f.year = *parts[0], f.month = *parts[1], f.day = *parts[2];
      return true;
    }
    if (digits[0] > 2 || digits[1] > 2 || digits[2] != 4) return false;
    bool dayFirst = culture == Culture::PtBR;
    f.day = dayFirst ? *parts[0] : *parts[1];
    f.month = dayFirst ? *parts[1] : *parts[0];
    f.year = *parts[2];
    return true;
  }
  bool yearFirst = digits[0] == 4 && digits[1] <= 2;
  if (!yearFirst && !(digits[0] <= 2 && digits[1] == 4)) return false;
  f.year = yearFirst ? *parts[0] : *parts[1];
  f.month = yearFirst ? *parts[1] : *parts[0];
  return true;
}

// A month name with a four-digit year and an optional day, in any order, apart by blanks, ",",
// "/", "-", "." or the word "de": "22 dez 2026", "1 de junho de 2017", "junho 2017".
bool ReadNamedDate(TextCursor& cursor, const Names& names, Fields& f) {
  int month = -1, year = -1, day = -1;
  for (int items = 0; items < 3; ++items) {
    size_t beforeSeparators = cursor.Position();
    if (items > 0) {
      while (cursor.SkipBlanks() || cursor.Take(',') || cursor.Take('/') || cursor.Take('-') ||
             cursor.Take('.')) {
      }
    }
    size_t itemStart = cursor.Position();
    if (cursor.Word() == "de" && cursor.Peek() == ' ') {
      cursor.SkipBlanks();
    } else {
      cursor.Rewind(itemStart);
    }
    itemStart = cursor.Position();
    int digits = 0;
    if (cursor.PeekDigit()) {
      auto number = ShortNumber(cursor, digits);
      if (!number || cursor.Peek() == ':') {
        cursor.Rewind(beforeSeparators);
        break;
      }
      int& slot = digits == 4 ? year : day;
      if (slot >= 0) return false;
      slot = *number;
      continue;
    }
    int index = IndexIn(names.months, names.monthAbbreviations, cursor.Word());
    if (index < 0 || month >= 0) {
      cursor.Rewind(beforeSeparators);
      break;
    }
    month = index + 1;
  }
  if (month < 0 || year < 0) return false;
  f.year = year, f.month = month, f.day = day < 0 ? 1 : day;
  return true;
}

int WeekdayOf(const DateTime& date) { return static_cast<int>((date.Ticks() / kTicksPerDay + 1) % 7); }

std::optional<DateTime> ParseCultureForm(std::string_view text, Culture culture) {
  const Names& names = NamesOf(culture);
  TextCursor cursor(text);
  int weekday = ReadWeekday(cursor, names);
  size_t dateStart = cursor.Position();
  Fields f;
  if (!ReadNumericDate(cursor, culture, f)) {
    cursor.Rewind(dateStart);
    f = {};
    if (!ReadNamedDate(cursor, names, f)) return std::nullopt;
  }
  if (!cursor.AtEnd()) {
    bool comma = cursor.Take(',');
    if (!cursor.SkipBlanks() && !comma) return std::nullopt;
    if (!ReadTime(cursor, f) || !cursor.AtEnd()) return std::nullopt;
  }
  auto date = Build(f);
  if (date && weekday >= 0 && WeekdayOf(*date) != weekday) return std::nullopt;
  return date;
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text, Culture culture) {
  std::string folded = Fold(text);
  if (auto date = ParseIso(folded)) return date;
  return ParseCultureForm(folded, culture);
}

}  // namespace platform
