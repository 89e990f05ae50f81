/*
 * Checks the date steps of an axis: finding a step in the table, cutting a date down to the start
 * of its step, and moving a date forward or backward by one step. Dates are doubles that count
 * days, with the time of day as the fraction, so expected values are built from a calendar date
 * plus a fraction. Month and year steps follow the calendar, while other steps, and dates beyond
 * the calendar's range, use plain addition of days. The last test joins truncation and movement
 * the way an axis places its labels.
 */
#include "engine/panel/date_steps.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/date_time.h"

namespace plotvane {
namespace {

// Gives a whole number of days, so adding 0.5 means noon of that date.
double Date(int y, int m, int d) { return EncodeDate(y, m, d); }

// Used for failure messages only; the comparisons are made on the raw doubles.
std::string Text(double v) { return FormatDateTime("yyyy-mm-dd hh:nn", v); }

TEST(DateSteps, TableAndIndexes) {
  EXPECT_EQ(DateTimeStepTable[dtOneDay], 1.0);
  EXPECT_EQ(DateTimeStepTable[dtOneYear], 365.0);
  EXPECT_DOUBLE_EQ(DateTimeStepTable[dtOneMicroSecond] * 86400.0 * 1e6, 1.0);
  EXPECT_EQ(ExactDateFloor, Date(1900, 1, 1));

  EXPECT_EQ(DateTimeStepIndex(1.0), dtOneDay);
  // The lookup allows a small error: an hour that is half a microsecond too long is still found as
  // dtOneHour.
  EXPECT_EQ(DateTimeStepIndex(1.0 / 24 + 0.5 / 86400000000.0), dtOneHour);
  EXPECT_EQ(DateTimeStepIndex(0.3), NoDateTimeStep);
  EXPECT_EQ(DateTimeStepIndex(std::nan("")), NoDateTimeStep);
  // Each table entry must lead back to its own index, so no two entries may be close enough to be
  // confused.
  for (int i = 0; i < DateTimeStepCount; ++i) EXPECT_EQ(DateTimeStepIndex(DateTimeStepTable[static_cast<std::size_t>(i)]), i);

  // The result is the first entry above the given step: 1.5 hours gives 2 hours and 1 second gives
  // 5. The largest entry, 365, returns itself.
  EXPECT_EQ(LargerDateTimeStep(1.0), 2.0);
  EXPECT_EQ(LargerDateTimeStep(365.0), 365.0);
  EXPECT_EQ(LargerDateTimeStep(1.5 / 24), 2.0 / 24);
  EXPECT_EQ(LargerDateTimeStep(1.0 / 86400), 5.0 / 86400);
  EXPECT_EQ(LargerDateTimeStep(0.0), 365.0);  // below the first entry

  EXPECT_EQ(DateTimeFormatForStep(1.5), "yyyy-mm-dd");
  // Exactly one day still shows the time; the date format starts above one day.
  EXPECT_EQ(DateTimeFormatForStep(1.0), "hh:nn");
}

TEST(DateSteps, TruncateToStep) {
  const double march14 = Date(1999, 3, 14) + 13.0 / 24;
  // A half month starts on the 1st or the 15th, so the 14th at 13:00 goes back to the 1st, while
  // the 15th stays.
  EXPECT_EQ(TruncateDateToStep(dtHalfMonth, march14), Date(1999, 3, 1));
  EXPECT_EQ(TruncateDateToStep(dtHalfMonth, Date(1999, 3, 15)), Date(1999, 3, 15));
  EXPECT_EQ(TruncateDateToStep(dtHalfMonth, Date(1999, 3, 31) + 0.5), Date(1999, 3, 15));
  // Steps of several months cut to the first of the date's own month, not to the start of a
  // quarter or half year: March stays March even for six months.
  for (int step : {dtOneMonth, dtTwoMonths, dtThreeMonths, dtFourMonths, dtSixMonths}) {
    EXPECT_EQ(TruncateDateToStep(step, march14), Date(1999, 3, 1)) << step;
  }
  for (double v : {Date(1999, 1, 1), Date(1999, 7, 4) + 0.9, Date(1999, 12, 31)}) {
    EXPECT_EQ(TruncateDateToStep(dtOneYear, v), Date(1999, 1, 1));
  }
  EXPECT_EQ(TruncateDateToStep(dtOneDay, march14), Date(1999, 3, 14));
  // At or before 1900-01-01 nothing moves.
  EXPECT_EQ(TruncateDateToStep(dtOneYear, 1.0), 1.0);
  // Day 2 is 1900-01-01 itself, since the count starts at 1899-12-30.
  EXPECT_EQ(TruncateDateToStep(dtOneYear, 2.0), 2.0);
  EXPECT_EQ(TruncateDateToStep(dtOneYear, -500.5), -500.5);
  EXPECT_TRUE(std::isnan(TruncateDateToStep(dtOneYear, std::nan(""))));
  // A value far beyond the calendar is held at its last year before it is cut.
  EXPECT_EQ(TruncateDateToStep(dtOneYear, 1e300), Date(9999, 1, 1));
}

struct Move {
  int step;
  bool forward;
  double from;
  double to;
};

// Month steps land on the first of a month, counted from the date's own month: 20 January back by
// one month is 1 December, not 1 January. Half months alternate between the 1st and the 15th.
// Years keep the day but drop the time, and 29 February becomes the 28th.
TEST(DateSteps, CalendarMovesAcrossMonthAndYearEnds) {
  const Move moves[] = {
      {dtOneMonth, false, Date(2001, 1, 20), Date(2000, 12, 1)},
      {dtSixMonths, false, Date(2001, 3, 5), Date(2000, 9, 1)},
      {dtHalfMonth, false, Date(2001, 3, 20), Date(2001, 3, 15)},
      {dtHalfMonth, false, Date(2001, 3, 15), Date(2001, 3, 1)},
      {dtHalfMonth, false, Date(2001, 3, 1), Date(2001, 2, 15)},
      {dtHalfMonth, false, Date(2001, 1, 1) + 0.5, Date(2000, 12, 15)},
      {dtThreeMonths, false, Date(2001, 3, 31), Date(2000, 12, 1)},
      {dtFourMonths, false, Date(2001, 4, 2), Date(2000, 12, 1)},
      {dtTwoMonths, false, Date(2001, 3, 2), Date(2001, 1, 1)},
      {dtOneMonth, true, Date(2000, 12, 31), Date(2001, 1, 1)},
      {dtSixMonths, true, Date(2000, 9, 10), Date(2001, 3, 1)},
      {dtThreeMonths, true, Date(2000, 10, 1), Date(2001, 1, 1)},
      {dtHalfMonth, true, Date(2001, 3, 3), Date(2001, 3, 15)},
      {dtHalfMonth, true, Date(2001, 3, 15), Date(2001, 4, 1)},
      {dtHalfMonth, true, Date(2001, 12, 20), Date(2002, 1, 1)},
      {dtOneYear, false, Date(2001, 6, 30) + 0.25, Date(2000, 6, 30)},
      {dtOneYear, true, Date(2000, 2, 29), Date(2001, 2, 28)},
      {dtOneYear, false, Date(2000, 2, 29), Date(1999, 2, 28)},
  };
  for (const auto& m : moves) {
    double v = m.from;
    // The size in days is passed along with the index, but a calendar move within range ignores
    // it.
    AdvanceDateTime(true, m.forward, v, m.step, DateTimeStepTable[static_cast<std::size_t>(m.step)]);
    EXPECT_EQ(v, m.to) << "step " << m.step << (m.forward ? " forward from " : " backward from ") << Text(m.from)
                       << " gave " << Text(v);
  }
}

TEST(DateSteps, PlainMovesAndCalendarLimits) {
  double v = 100.25;
  // With the first argument false, even dtOneMonth is plain addition: 100.25 + 30.
  AdvanceDateTime(false, true, v, dtOneMonth, 30);
  EXPECT_EQ(v, 130.25);
  v = 100.25;
  AdvanceDateTime(true, false, v, dtOneDay, 1);  // not a calendar step
  EXPECT_EQ(v, 99.25);
  // The calendar's ends fall back to day counts rather than failing.
  v = Date(9999, 12, 1);
  // A month later would be in the year 10000, so the 30 days are added instead. Likewise the year
  // before year 1 becomes 365 days.
  AdvanceDateTime(true, true, v, dtOneMonth, 30);
  EXPECT_EQ(v, Date(9999, 12, 1) + 30);
  v = Date(1, 1, 15);
  AdvanceDateTime(true, false, v, dtOneYear, 365);
  EXPECT_EQ(v, Date(1, 1, 15) - 365);
  v = 1e300;
  AdvanceDateTime(true, false, v, dtOneYear, 365);
  EXPECT_EQ(v, 1e300 - 365);
}

TEST(DateSteps, BackwardLabelWalkCoversEveryMonth) {
  // Labels of a monthly axis, as the axis walks down from its maximum.
  double v = TruncateDateToStep(dtOneMonth, Date(2003, 2, 17));
  for (int k = 0; k < 40; ++k) {
    int y = 0, m = 0, d = 0;
    DecodeDate(v, y, m, d);
    // Months are numbered as year * 12 + month - 1, so February 2003 is 2003 * 12 + 1 and each
    // step must lower the number by exactly one. The 40 labels run back to November 1999 and cross
    // four year ends.
    const int months = 2003 * 12 + 1 - k;
    ASSERT_EQ(y * 12 + (m - 1), months) << Text(v);
    ASSERT_EQ(d, 1);
    // Going back by a fixed 30 days would drift away from the first of the month, so the size
    // passed here must have no effect.
    AdvanceDateTime(true, false, v, dtOneMonth, 30);
  }
}

}  // namespace
}  // namespace plotvane
