/*
 * Converts between calendar fields and day-count values, and writes such values by pattern. Date
 * conversions go through a day number based on 1970 and are shifted by kEpochOffset; DecodeDate
 * and DayOfWeek take their day from DayNumber, so they agree on values outside the calendar. For
 * formatting, the value is split into fields once, and FormatInto walks the pattern over them,
 * calling itself where a letter stands for a whole locale format.
 */
#include "platform/base/date_time.h"

#include <algorithm>
#include <cmath>

#include "platform/base/exception.h"
#include "platform/base/locale_settings.h"

namespace plotvane {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (and back): the
// standard era-based conversion, exact over the whole year range.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // therefore belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so 399 is taken off first to round a negative year down to its
  // era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // With months numbered from March = 0, (153 * m + 2) / 5 is the number of days before month m:
  // 31 for April, 61 for May.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days already passed so that a division by 365 finds the year. Day 0 gives
  // doe 135080, yoe 369, doy 306 and mp 10, which is 1 January; the last line then steps 1969 up
  // to 1970.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffset = -25569;

// The day number of a value: its integer part, kept inside the calendar.
std::int64_t DayNumber(double value) {
  // Tested first because clamp lets NaN through and converting NaN to an integer is undefined.
  if (std::isnan(value)) return 0;
  // Clamping before the cast keeps infinities and huge values within the integer's range.
  return static_cast<std::int64_t>(std::trunc(std::clamp(value, MinDateTime, MaxDateTime)));
}

struct DateFields {
  int year, month, day, hour, minute, second, msec, dayOfWeek;
  bool zeroTime;
};

DateFields Split(double value) {
  DateFields t{};
  DecodeDate(value, t.year, t.month, t.day);
  DecodeTime(value, t.hour, t.minute, t.second, t.msec);
  t.dayOfWeek = DayOfWeek(value);
  t.zeroTime = t.hour == 0 && t.minute == 0 && t.second == 0 && t.msec == 0;
  return t;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `at` must not exceed the length of s, or the subtraction wraps round. Only s is folded, so
// `word` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (Lower(s[at + k]) != word[k]) return false;
  }
  return true;
}

// Digits are collected from the last to the first and written back in reverse. The width pads with
// zeros and does not count the minus sign.
void AppendNumber(std::string& out, int v, int width) {
  char buf[16];
  int n = 0;
  unsigned u = static_cast<unsigned>(v < 0 ? -v : v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) out += '-';
  for (int k = n; k < width; ++k) out += '0';
  while (n > 0) out += buf[--n];
}

// Position of the last 12-hour marker outside quotes, or npos.
std::size_t LastAmPmMarker(std::string_view p) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < p.size();) {
    const char c = p[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = p.find(c, i + 1);
      i = close == std::string_view::npos ? p.size() : close + 1;
      continue;
    }
    if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") || StartsWithNoCase(p, i, "ampm")) last = i;
    ++i;
  }
  return last;
}

void FormatInto(std::string& out, std::string_view p, const DateFields& t, int depth) {
  if (depth > 2) return;  // the built-in formats nest at most once
  // Found anew for each nested format, so an hour heeds only the markers of its own pattern.
  const std::size_t lastMarker = LastAmPmMarker(p);
  bool afterHour = false;
  std::size_t i = 0;
  // Counts equal letters up to max; a longer run is split, so seven d give the long date and then
  // the plain day.
  auto run = [&](char c, std::size_t max) {
    std::size_t n = 0;
    while (i + n < p.size() && n < max && Lower(p[i + n]) == c) ++n;
    return n;
  };
  while (i < p.size()) {
    const char raw = p[i];
    const char c = Lower(raw);
    if (raw == '\'' || raw == '"') {
      const std::size_t close = p.find(raw, i + 1);
      const std::size_t stop = close == std::string_view::npos ? p.size() : close;
      // With an unclosed quote as the last character, i + 1 equals the size, which substr accepts
      // and answers with an empty view.
      out.append(p.substr(i + 1, stop - i - 1));
      i = close == std::string_view::npos ? p.size() : close + 1;
      continue;
    }
    switch (c) {
      case 'c': {
        ++i;
        FormatInto(out, ShortDateFormat, t, depth + 1);
        if (!t.zeroTime) {
          out += ' ';
          FormatInto(out, LongTimeFormat, t, depth + 1);
        }
        afterHour = false;
        continue;
      }
      case 'd': {
        const std::size_t n = run('d', 6);
        i += n;
        if (n == 1) AppendNumber(out, t.day, 1);
        else if (n == 2) AppendNumber(out, t.day, 2);
        else if (n == 3) out += ShortDayNames[static_cast<std::size_t>(t.dayOfWeek - 1)];
        else if (n == 4) out += LongDayNames[static_cast<std::size_t>(t.dayOfWeek - 1)];
        else FormatInto(out, n == 5 ? ShortDateFormat : LongDateFormat, t, depth + 1);
        afterHour = false;
        continue;
      }
      case 'm': {
        const std::size_t n = run('m', 4);
        i += n;
        // The flag outlives separators, literals and am/pm markers, since only the other field
        // letters clear it. Thus "hh:mm" gives minutes, while in "hh:nn mm" the n has cleared it
        // and mm is the month.
        if (afterHour) AppendNumber(out, t.minute, n == 1 ? 1 : 2);
        else if (n <= 2) AppendNumber(out, t.month, static_cast<int>(n));
        else out += (n == 3 ? ShortMonthNames : LongMonthNames)[static_cast<std::size_t>(t.month - 1)];
        afterHour = false;
        continue;
      }
      case 'y': {
        const std::size_t n = run('y', 4);
        i += n;
        if (n == 2) AppendNumber(out, t.year % 100, 2);
        else AppendNumber(out, t.year, 4);
        afterHour = false;
        continue;
      }
      case 'h': {
        const std::size_t at = i;
        const std::size_t n = run('h', 2);
        i += n;
        int hour = t.hour;
        // Only a marker later in the pattern switches the hour to the 12-hour clock: 0 becomes 12
        // and 13 becomes 1. After a marker the hour stays on 24 hours.
        if (lastMarker != std::string_view::npos && lastMarker > at) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        AppendNumber(out, hour, static_cast<int>(n));
        afterHour = true;
        continue;
      }
      case 'n':
      case 's': {
        const std::size_t n = run(c, 2);
        i += n;
        AppendNumber(out, c == 'n' ? t.minute : t.second, static_cast<int>(n));
        afterHour = false;
        continue;
      }
      case 'z': {
        // Only a full zzz pads: 7 milliseconds give 007, against 7 for a single z.
        const std::size_t n = run('z', 3) == 3 ? 3 : 1;
        i += n;
        AppendNumber(out, t.msec, n == 3 ? 3 : 1);
        afterHour = false;
        continue;
      }
      case 't': {
        const std::size_t n = run('t', 2);
        i += n;
        FormatInto(out, n == 1 ? ShortTimeFormat : LongTimeFormat, t, depth + 1);
        afterHour = false;
        continue;
      }
      case 'a': {
        const bool pm = t.hour >= 12;
        if (StartsWithNoCase(p, i, "am/pm")) {
          // The case of the pattern's letters carries over.
          const std::string_view word = p.substr(pm ? i + 3 : i, 2);
          out.append(word);
          i += 5;
        } else if (StartsWithNoCase(p, i, "a/p")) {
          out += p[pm ? i + 2 : i];
          i += 3;
        } else if (StartsWithNoCase(p, i, "ampm")) {
          out.append(pm ? TimePMString : TimeAMString);
          i += 4;
        } else {
          out += raw;
          ++i;
        }
        continue;
      }
      case '/':
        out += DateSeparator;
        ++i;
        continue;
      case ':':
        out += TimeSeparator;
        ++i;
        continue;
      default:
        out += raw;
        ++i;
        continue;
    }
  }
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  // Subtracting the negative offset adds 25569, the value of 1970-01-01. On failure the output is
  // left untouched.
  date = static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffset);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
  // Summed as whole milliseconds so that rounding happens once, in the division: 06:00 is 21600000
  // / 86400000 = 0.25.
  const std::int64_t ms = ((static_cast<std::int64_t>(hour) * 60 + min) * 60 + sec) * 1000 + msec;
  time = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t = 0;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  CivilFromDays(DayNumber(value) + kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
  double frac = 0;
  // The value is not clamped here: one beyond the calendar keeps its own time of day although its
  // date becomes the nearer end. Infinity and NaN give midnight.
  if (std::isfinite(value)) frac = std::fabs(value - std::trunc(value));
  std::int64_t ms = static_cast<std::int64_t>(std::nearbyint(frac * static_cast<double>(MSecsPerDay)));
  // Rounding may reach a full day of 86400000. It is held at the last millisecond because the date
  // comes from the truncated value and would not move on with it.
  ms = std::clamp<std::int64_t>(ms, 0, MSecsPerDay - 1);
  msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  sec = static_cast<int>(ms % 60);
  ms /= 60;
  min = static_cast<int>(ms % 60);
  hour = static_cast<int>(ms / 60);
}

int DayOfWeek(TDateTime value) {
  // Day 0 (1899-12-30) was a Saturday.
  const std::int64_t d = DayNumber(value);
  // The remainder may be negative, hence the added 7; the 6 places day 0 on Saturday. Day 2 gives
  // 15 % 7 + 1 = 2, a Monday, and day -1 gives 6, a Friday.
  return static_cast<int>(((d % 7) + 7 + 6) % 7) + 1;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
  if (pattern.size() > 4096) throw EConvertError("Format pattern is too long");
  const DateFields t = Split(value);
  std::string out;
  out.reserve(pattern.size() + 16);
  FormatInto(out, pattern.empty() ? std::string_view("c") : pattern, t, 0);
  return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime(ShortDateFormat, value); }
std::string TimeToStr(TDateTime value) { return FormatDateTime(LongTimeFormat, value); }
std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

}  // namespace plotvane
