#pragma once
// Date-time steps of axis labels and calculated series: the table of step
// lengths in days and the calendar moves by half months, months and years.
// Dates are days from 1899-12-30 (platform/base/date_time.h).

#include <array>
#include <string_view>

namespace plotvane {

enum TDateTimeStep : int {
  dtOneMicroSecond, dtOneMillisecond, dtOneSecond, dtFiveSeconds, dtTenSeconds, dtFifteenSeconds,
  dtThirtySeconds, dtOneMinute, dtFiveMinutes, dtTenMinutes, dtFifteenMinutes, dtThirtyMinutes,
  dtOneHour, dtTwoHours, dtSixHours, dtTwelveHours, dtOneDay, dtTwoDays, dtThreeDays, dtOneWeek,
  dtHalfMonth, dtOneMonth, dtTwoMonths, dtThreeMonths, dtFourMonths, dtSixMonths, dtOneYear,
  dtNone  // no table entry
};

inline constexpr int DateTimeStepCount = 27;
inline constexpr int NoDateTimeStep = dtNone;

// Step lengths in days, by TDateTimeStep. From dtHalfMonth on they are the
// day counts of the calendar steps (15, 30, 60, 90, 120, 182, 365).
inline constexpr std::array<double, DateTimeStepCount> DateTimeStepTable = {
    1.0 / 86400000000.0, 1.0 / 86400000.0, 1.0 / 86400.0, 5.0 / 86400.0, 10.0 / 86400.0, 15.0 / 86400.0,
    30.0 / 86400.0, 1.0 / 1440.0, 5.0 / 1440.0, 10.0 / 1440.0, 15.0 / 1440.0, 30.0 / 1440.0,
    1.0 / 24.0, 2.0 / 24.0, 6.0 / 24.0, 12.0 / 24.0, 1.0, 2.0, 3.0, 7.0,
    15.0, 30.0, 60.0, 90.0, 120.0, 182.0, 365.0};

// 1900-01-01: dates at or before it are never moved to calendar boundaries.
inline constexpr double ExactDateFloor = 2.0;

// The fixed locale's short date format for steps above one day, else its
// short time format.
std::string_view DateTimeFormatForStep(double step);

// The entry after the largest entry not above value; 365 days when value
// is below the first entry (or not a number).
double LargerDateTimeStep(double value);

// The index of the entry within one microsecond of value, else NoDateTimeStep.
int DateTimeStepIndex(double value);

// The date rounded down as the step requires: for dtHalfMonth the 1st or
// the 15th, for one to six months the 1st, for a year January 1st; other
// steps drop the time of day. Values not above ExactDateFloor come back
// unchanged.
double TruncateDateToStep(int stepIndex, double value);

// Moves value one step forwards or backwards. Without exact, by step days.
// With exact, calendar steps move to calendar days (time of day dropped):
//   dtHalfMonth backwards: day after the 15th → 15th; after the 1st → 1st;
//     on the 1st → the 15th of the month before. Forwards: before the 15th →
//     the 15th; else → the 1st of the next month.
//   one to six months: the 1st of the month that many months away.
//   a year: the same month and day a year away (29 February → 28 February).
//   other steps: by step days.
// Dates the calendar cannot hold (before year 1, after year 9999) move by
// step days instead.
void AdvanceDateTime(bool exact, bool forward, double& value, int stepIndex, double step);

}  // namespace plotvane
