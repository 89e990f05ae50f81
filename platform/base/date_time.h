#pragma once
// Dates as the system keeps them: a double counting days, day 0 being
// 1899-12-30 at midnight (1900-01-01 is 2.0). The fraction is the time of
// day; for a negative value the date is its integer part (toward zero) and
// the time the absolute fraction, so -1.25 is 1899-12-29 06:00.
// Calendar: proleptic Gregorian, years 1 to 9999. Texts use the fixed locale
// of locale_settings.h (short date "yyyy-mm-dd", times "hh:nn" and "hh:nn:ss").

#include <cstdint>
#include <string>
#include <string_view>

namespace plotvane {

using TDateTime = double;

// Day counts of 0001-01-01 and 9999-12-31.
inline constexpr double MinDateTime = -693593.0;
inline constexpr double MaxDateTime = 2958465.0;
inline constexpr std::int64_t MSecsPerDay = 86400000;

bool IsLeapYear(int year);
// Days in the month (28..31); 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// False for a year outside 1..9999, a month outside 1..12 or a day outside the month.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError "Invalid argument to date encode" for such dates.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
// Hour 0..23, minute and second 0..59, millisecond 0..999, else
// EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int min, int sec, int msec);

// The calendar date of a value. Values outside 0001-01-01 .. 9999-12-31
// decode as the nearer end, NaN as 1899-12-30; decoding never fails.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
// The time of day, rounded to the millisecond (23:59:59.9996 stays 23:59:59.999).
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday … 7 = Saturday.
int DayOfWeek(TDateTime value);

// Formats by the class library's date-time pattern, case-insensitive:
//   d dd ddd dddd   day, day with two digits, short and long day name
//   ddddd dddddd    short and long date format
//   m mm mmm mmmm   month likewise; right after an h or hh they mean minutes
//   yy yyyy         two- or four-digit year (y and yyy count as four)
//   h hh n nn s ss  hours, minutes, seconds (with two digits when doubled)
//   z zzz           milliseconds
//   t tt            short and long time format
//   c               short date, then the long time when the time is not 0
//   am/pm a/p ampm  12-hour clock with "am"/"pm", "a"/"p" or AM/PM strings
//   /  :            date and time separators ("-" and ":")
//   'x' "x"         quoted literals (an unclosed quote runs to the end)
// Every other character is written as it stands. An empty pattern means "c".
// Patterns longer than 4096 bytes raise EConvertError.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

std::string DateToStr(TDateTime value);      // short date: 2001-03-05
std::string TimeToStr(TDateTime value);      // long time: 07:05:09
std::string DateTimeToStr(TDateTime value);  // "c": 2001-03-05 07:05:09, or the date alone at midnight

}  // namespace plotvane
