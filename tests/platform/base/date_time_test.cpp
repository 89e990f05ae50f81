/*
 * Fixes how dates and times are kept in one double: the whole part counts days from 30 December
 * 1899 and the fraction is the time of day. Encoding refuses dates and times that don't exist,
 * while decoding accepts any double and clamps it. The values encoded in this way are then turned
 * into text, by fixed forms and by patterns.
 */
#include "platform/base/date_time.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

TEST(DateTime, EpochAndKnownDays) {
  const struct {
    int y, m, d;
    double days;
  } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1899, 12, 29, -1}, {1900, 3, 1, 61},
      {2000, 1, 1, 36526}, {2001, 3, 5, 36955}, {1, 1, 1, MinDateTime}, {9999, 12, 31, MaxDateTime},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    // The fraction is added away from zero, so day -1 is decoded from -1.75. It must still give 29
    // December 1899: the whole part is cut towards zero, and rounding down to -2 would be a day
    // early.
    DecodeDate(c.days + (c.days < 0 ? -0.75 : 0.75), y, m, d);
    // Packs the date into one number, so that 2001-03-05 compares as 20010305.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.days;
  }
}

TEST(DateTime, EncodeRefusesInvalidDates) {
  double d = 0;
  // Of the years ending in 00 only those divisible by 400 are leap years, so 29 February exists in
  // 2000 but not in 1900.
  EXPECT_FALSE(TryEncodeDate(1999, 2, 29, d));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, d));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, d));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, d));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, d));
  EXPECT_FALSE(TryEncodeDate(2000, 13, 1, d));
  EXPECT_FALSE(TryEncodeDate(2000, 4, 31, d));
  EXPECT_THROW(EncodeDate(2000, 0, 1), EConvertError);
  // The hour ends at 23 and the millisecond at 999. Neither is carried over into the next unit.
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, RoundTripsEveryDayOfSeveralCenturies) {
  // The days run from 1790 to 2119 and so cross 1800, 1900 and 2100, which have no leap day, and
  // 2000, which has one.
  for (int day = -40000; day <= 80000; ++day) {
    int y = 0, m = 0, d = 0;
    DecodeDate(day, y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), day);
  }
}

TEST(DateTime, TimeOfDay) {
  const double t = EncodeDate(2001, 3, 5) + EncodeTime(13, 45, 30, 250);
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(t, h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 250);
  // Just before midnight stays on its day.
  DecodeTime(0.99999999999, h, n, s, ms);
  // The value is less than a microsecond short of midnight. Rounding it to the nearest millisecond
  // would give 24:00:00.
  EXPECT_EQ(h * 10000 + n * 100 + s, 235959);
  // Negative dates: integer part is the day, the fraction's size the time.
  int y = 0, m = 0, d = 0;
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  // The quarter in -1.25 counts forward from midnight of day -1, so the time is 06:00 and not
  // 18:00.
  EXPECT_EQ(h, 6);
}

TEST(DateTime, DecodingOutsideTheCalendarIsClamped) {
  int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  DecodeDate(1e300, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
  DecodeDate(-1e300, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
  // NaN has no nearest date and decodes as day 0, and an infinite value has the time 00:00.
  DecodeDate(std::nan(""), y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
  DecodeTime(std::numeric_limits<double>::infinity(), h, n, s, ms);
  EXPECT_EQ(h + n + s + ms, 0);
}

TEST(DateTime, DayOfWeek) {
  EXPECT_EQ(DayOfWeek(0), 7);                          // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2001, 3, 5)), 2);     // Monday
  // Day -1 gives 6. A plain remainder of a negative day would be negative, so the result has to be
  // wrapped into 1 to 7.
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 29)), 6);   // Friday
}

TEST(DateTime, FixedLocaleTexts) {
  const double t = EncodeDate(2001, 3, 5) + EncodeTime(7, 5, 9, 0);
  EXPECT_EQ(DateToStr(t), "2001-03-05");
  EXPECT_EQ(TimeToStr(t), "07:05:09");
  EXPECT_EQ(DateTimeToStr(t), "2001-03-05 07:05:09");
  // At exactly midnight the time is left out of the combined text.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2001, 3, 5)), "2001-03-05");
}

TEST(FormatDateTime, PatternTable) {
  const double t = EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9, 45);
  // The token mm means minutes after an hour and the month elsewhere, so "hh:mm" gives 14:07 but a
  // lone mm gives 03. An am/pm marker anywhere behind the hour switches it to the 12-hour clock. A
  // run of d is used up six at a time at most: eight give the long date and then the two-digit
  // day, "2001-03-05" and "05".
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd", "2001-03-05"},
      {"d/m/yy", "5-3-01"},
      {"ddd dd mmm", "Mon 05 Mar"},
      {"dddd, mmmm d", "Monday, March 5"},
      {"ddddd", "2001-03-05"},
      {"dddddd", "2001-03-05"},
      {"hh:nn:ss.zzz", "14:07:09.045"},
      {"h:n:s.z", "14:7:9.45"},
      {"hh:mm", "14:07"},
      {"h:mm am/pm", "2:07 pm"},
      {"h:mm AM/PM", "2:07 PM"},
      {"hh a/p", "02 p"},
      {"hh ampm", "02 PM"},
      {"t", "14:07"},
      {"tt", "14:07:09"},
      {"c", "2001-03-05 14:07:09"},
      {"", "2001-03-05 14:07:09"},
      {"YYYY MM DD", "2001 03 05"},
      {"'yyyy' yyyy", "yyyy 2001"},
      {"\"mm\"mm", "mm03"},
      {"'unclosed yyyy", "unclosed yyyy"},
      {"q%x", "q%x"},
      {"dddddddd", "2001-03-0505"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
  // On the 12-hour clock both hour 0 and hour 12 are written as 12, and only the marker tells them
  // apart.
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(12, 30, 0, 0)), "12 pm");
  EXPECT_THROW(FormatDateTime(std::string(5000, 'd'), t), EConvertError);
  // NaN formats as day 0, whose year is 1899.
  EXPECT_EQ(FormatDateTime("yyyy", std::nan("")), "1899");
}

}  // namespace
}  // namespace plotvane
