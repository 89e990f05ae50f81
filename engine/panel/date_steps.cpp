/*
 * Finds entries in the table of step lengths and rounds or moves dates along the calendar.
 * TruncateDateToStep rounds a date down to a step's boundary and AdvanceDateTime moves on by one
 * step, using decoded year, month and day for entries from dtHalfMonth up and plain addition
 * otherwise.
 */
#include "engine/panel/date_steps.h"

#include <cmath>

#include "platform/base/date_time.h"
#include "platform/base/locale_settings.h"

namespace plotvane {
namespace {

bool InCalendar(double value) { return value >= MinDateTime && value < MaxDateTime + 1.0; }

void PlainStep(bool forward, double& value, double step) { value = forward ? value + step : value - step; }

// Moves year/month by n months (|n| <= 12), setting the day to 1.
void MoveMonths(int& year, int& month, int& day, int n, bool forward) {
  if (forward) {
    month += n;
    if (month > 12) {
      ++year;
      month -= 12;
    }
  } else if (month > n) {
    month -= n;
  } else {
    --year;
    // Wraps into the previous year: three months back from February gives 12 - (3 - 2) = 11,
    // November.
    month = 12 - (n - month);
  }
  day = 1;
}

}  // namespace

std::string_view DateTimeFormatForStep(double step) { return step > 1.0 ? ShortDateFormat : ShortTimeFormat; }

double LargerDateTimeStep(double value) {
  // Starts at the last but one entry so that i + 1 stays in the table: 1.0 gives 2.0, and 400
  // gives 365.
  for (int i = DateTimeStepCount - 2; i >= 0; --i) {
    if (value >= DateTimeStepTable[static_cast<std::size_t>(i)]) return DateTimeStepTable[static_cast<std::size_t>(i + 1)];
  }
  return DateTimeStepTable[DateTimeStepCount - 1];
}

int DateTimeStepIndex(double value) {
  for (int i = DateTimeStepCount - 1; i >= 0; --i) {
    // Neighbouring entries lie much further apart than this tolerance, so at most one matches.
    if (std::fabs(DateTimeStepTable[static_cast<std::size_t>(i)] - value) < DateTimeStepTable[0]) return i;
  }
  return NoDateTimeStep;
}

double TruncateDateToStep(int stepIndex, double value) {
  // Written as a negation so that NaN also returns here, before it is decoded.
  if (!(value > ExactDateFloor)) return value;
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  switch (stepIndex) {
    case dtHalfMonth:
      day = day < 15 ? 1 : 15;
      break;
    case dtOneMonth:
    case dtTwoMonths:
    case dtThreeMonths:
    case dtFourMonths:
    case dtSixMonths:
      day = 1;
      break;
    case dtOneYear:
      day = 1;
      month = 1;
      break;
    default:
      break;
  }
  return EncodeDate(year, month, day);
}

void AdvanceDateTime(bool exact, bool forward, double& value, int stepIndex, double step) {
  if (!exact || stepIndex < dtHalfMonth || stepIndex > dtOneYear || !InCalendar(value)) {
    PlainStep(forward, value, step);
    return;
  }
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  switch (stepIndex) {
    case dtHalfMonth:
      if (forward) {
        if (day < 15) {
          day = 15;
        } else {
          MoveMonths(year, month, day, 1, true);
        }
      } else if (day > 15) {
        day = 15;
      } else if (day > 1) {
        day = 1;
      } else {
        MoveMonths(year, month, day, 1, false);
        day = 15;
      }
      break;
    case dtOneMonth: MoveMonths(year, month, day, 1, forward); break;
    case dtTwoMonths: MoveMonths(year, month, day, 2, forward); break;
    case dtThreeMonths: MoveMonths(year, month, day, 3, forward); break;
    case dtFourMonths: MoveMonths(year, month, day, 4, forward); break;
    case dtSixMonths: MoveMonths(year, month, day, 6, forward); break;
    default:  // dtOneYear
      year += forward ? 1 : -1;
      // 29 February 2024 moved forwards becomes 28 February 2025; without this the encoding would
      // fail and the step would fall back to plain days.
      if (month == 2 && day == 29 && !IsLeapYear(year)) day = 28;
      break;
  }
  double moved = 0;
  // value still holds the original date here, so the fallback step starts from an undisturbed
  // value.
  if (TryEncodeDate(year, month, day, moved)) value = moved;
  else PlainStep(forward, value, step);
}

}  // namespace plotvane
