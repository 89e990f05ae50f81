// The step between the labels of an axis.
//
// Every loop here grows a positive step strictly, and is bounded: a range
// that is not finite, too wide to subtract, or so narrow that steps
// underflow still gives a finite positive increment.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/axis/axis.h"
#include "engine/panel/date_steps.h"
#include "engine/panel/label_text.h"
#include "platform/base/rounding.h"

namespace plotvane {
namespace {

constexpr double MaxLabelRatio = 2147483647.0;
constexpr double MaxDateTimeLabels = 1000000.0;
// Far more rounds than any sane range needs (about 2,000 from the smallest
// double to the largest in 1-2-5 steps).
constexpr int MaxGrowRounds = 8192;

double OneMicrosecond() { return DateTimeStepTable[dtOneMicroSecond]; }

// Next > Step, or Step doubled when rounding kept it from growing.
double GrownStep(double Step, double Next) { return Next > Step ? Next : Step * 2; }

}  // namespace

double NiceStep(double X) {
  if (std::isinf(X)) return 1;
  if (!(X > 0)) return std::numeric_limits<double>::min();
  // The same products as scaling by ten, choosing the mantissa and scaling
  // back one decade at a time.
  int decades = 0;
  while (X >= 10) {
    X *= 0.1;
    ++decades;
  }
  while (X < 1) {
    X *= 10;
    --decades;
  }
  double result = X < 2 ? 2 : (X < 5 ? 5 : 10);
  for (; decades > 0; --decades) result *= 10;
  for (; decades < 0; ++decades) result *= 0.1;
  // Steps too small for a double come back as the smallest normal one.
  return result > 0 ? result : std::numeric_limits<double>::min();
}

double TChartAxis::LogStep(double Value) const {
  const double exponent = RoundToEvenDouble(std::log(Value) / std::log(logarithmicBase_));
  return std::pow(logarithmicBase_, exponent);
}

int TChartAxis::LabelSizeOf(bool AlongHorizontal, double Value) {
  const std::string text = FormatLabelValue(Value);
  TCanvas3D& canvas = chart_->Canvas();
  int lines = 0;
  const int width = MultiLineTextWidth(canvas, text, lines);
  const int a = labelsAngle_;
  if ((AlongHorizontal && (a == 90 || a == 270)) || (!AlongHorizontal && (a == 0 || a == 180))) {
    return ClampToInt(static_cast<std::int64_t>(canvas.FontHeight()) * lines);
  }
  return width;
}

double TChartAxis::LabelIncrement() {
  int w = std::max(LabelSizeOf(horizontal_, curMaximum_), LabelSizeOf(horizontal_, curMinimum_));
  if (increment_ != 0) {
    w = std::max({w, LabelSizeOf(horizontal_, curMinimum_ + increment_),
                  LabelSizeOf(horizontal_, curMaximum_ - increment_)});
  } else {
    w = std::max(w, LabelSizeOf(horizontal_, (curMaximum_ + curMinimum_) * 0.5));
  }
  double step = IncrementForLabelSize(w);
  if (labelsAlternate_) {
    const double half = logarithmic_ ? step / logarithmicBase_ : step * 0.5;
    if (half > 0) step = half;
  }
  return step;
}

double TChartAxis::IncrementForLabelSize(int MaxLabelSize) {
  int n = 1;
  if (MaxLabelSize > 0) {
    const std::int64_t separation = labelsSeparation_ > 0 ? Round(labelsSeparation_ * 0.01 * MaxLabelSize) : 0;
    n = Round(axisPixels_ / static_cast<double>(MaxLabelSize + separation));
  }
  return IncrementForCount(n);
}

double TChartAxis::IncrementForCount(int MaxLabels) {
  if (MaxLabels <= 0) return dateTimeNow_ ? OneMicrosecond() : MinAxisIncrement;
  if (!std::isfinite(curMinimum_) || !std::isfinite(curMaximum_)) {
    // No width to divide: the set increment, else one unit.
    const double floor = dateTimeNow_ ? OneMicrosecond() : MinAxisIncrement;
    return std::isfinite(increment_) && increment_ > floor ? increment_ : std::max(floor, 1.0);
  }
  if (dateTimeNow_) return DateTimeIncrement(MaxLabels);
  if (std::isinf(curRange_)) {
    // The width overflows: the step is found on half the range.
    return NumericIncrement(MaxLabels, curMaximum_ * 0.5 - curMinimum_ * 0.5, 0.5);
  }
  return NumericIncrement(MaxLabels, curRange_, 1);
}

// Range and every constant are in units of Scale (1, or 0.5 for a range
// taken at half its width).
double TChartAxis::NumericIncrement(int MaxLabels, double Range, double Scale) const {
  const double increment = increment_ * Scale;
  double step;
  if (increment > 0) {
    step = increment;
  } else if (Range == 0) {
    step = Scale;
  } else {
    step = std::abs(Range) / (static_cast<double>(MaxLabels) + 1);
    if (logarithmic_) step = LogStep(step);
    if (Range >= Scale && hooks_->PointsFitLabels(*this, MaxLabels)) step = std::max(step, Scale);
  }
  const double floor = MinAxisIncrement * Scale;
  // A step of 0 or below (a range below the smallest double, a logarithm
  // of nothing) is never divided by.
  if (std::isinf(step)) step = Range > floor ? Range : floor;
  if (!(step > 0)) step = floor;

  if (labelsSeparation_ > 0) {
    std::int64_t n = static_cast<std::int64_t>(MaxLabels) + 1;
    int rounds = 0;
    do {
      const double q = Range / step;
      bool grow = true;
      if (std::abs(q) < MaxLabelRatio) {
        n = Round64(q);
        grow = n > MaxLabels;
      }
      if (grow) step = GrownStep(step, logarithmic_ ? step * logarithmicBase_ : NiceStep(step));
      if (++rounds >= MaxGrowRounds && n > MaxLabels && step <= Range) {
        // A base barely above 1 grows too slowly: take the step that fits.
        step = Range / MaxLabels;
        break;
      }
    } while (n > MaxLabels && step <= Range && std::isfinite(step));
  }
  const double result = std::isinf(step) ? Range / Scale : std::max(step, floor) / Scale;
  return std::min(result, std::numeric_limits<double>::max());
}

double TChartAxis::DateTimeIncrement(int MaxLabels) const {
  const double micro = OneMicrosecond();
  double range = curRange_;
  double scale = 1;
  if (std::isinf(range)) {
    range = curMaximum_ * 0.5 - curMinimum_ * 0.5;
    scale = 0.5;
  }
  double step = std::max(micro, increment_ * scale);
  if (step > 0) {
    if (range / step > MaxDateTimeLabels) step = range / MaxDateTimeLabels;
    const double oneSecond = DateTimeStepTable[dtOneSecond];
    const double oneYear = DateTimeStepTable[dtOneYear];
    while (MaxLabels < Round64(range / step) && std::isfinite(step)) {
      double next;
      if (step >= oneYear) {
        next = step * 2;
      } else if (step >= oneSecond) {
        next = LargerDateTimeStep(step);
      } else {
        next = NiceStep(step);
      }
      step = GrownStep(step, next);
    }
  }
  return std::min(std::max(micro, step) / scale, std::numeric_limits<double>::max());
}

}  // namespace plotvane
