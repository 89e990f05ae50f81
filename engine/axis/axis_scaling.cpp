// The range of an axis and the mapping between values and pixels.

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/axis/axis.h"
#include "platform/base/rounding.h"

namespace plotvane {
namespace {

// Adds in 64 bits, so two large pixel values cannot overflow before the clamp.
int SumToInt(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }

}  // namespace

// Fixes both ends and switches every automatic flag off. Ends given in reverse are swapped, and a
// range narrower than MinAxisRange is widened by raising the maximum. The range used for drawing,
// curMinimum_ to curMaximum_, is not written here; ApplyAutoRange copies it.
void TChartAxis::SetMinMax(double AMin, double AMax) {
  automatic_ = false;
  automaticMinimum_ = false;
  automaticMaximum_ = false;
  if (AMin > AMax) std::swap(AMin, AMax);
  chart_->ChangeDouble(minimum_, AMin);
  chart_->ChangeDouble(maximum_, AMax);
  if (maximum_ - minimum_ < MinAxisRange) chart_->ChangeDouble(maximum_, minimum_ + MinAxisRange);
}

// Each end is asked from the series when automatic_ or its own flag is set; otherwise the stored
// end is kept. The results then become the current range, from which RecalcRange derives the
// scale.
void TChartAxis::ApplyAutoRange() {
  if (automatic_ || automaticMaximum_) maximum_ = hooks_->CalcSeriesMinMax(*this, false, horizontal_);
  if (automatic_ || automaticMinimum_) minimum_ = hooks_->CalcSeriesMinMax(*this, true, horizontal_);
  curMaximum_ = maximum_;
  curMinimum_ = minimum_;
  RecalcRange();
}

void TChartAxis::RecalcPositions() {
  int start;
  int size;
  if (isDepth_) {
    start = 0;
    size = chart_->TotalDepth3D();
  } else if (horizontal_) {
    start = chart_->ChartRect().Left;
    size = chart_->ChartWidth();
  } else {
    start = chart_->ChartRect().Top;
    size = chart_->ChartHeight();
  }
  // The positions are percentages of the available size. With start 50, size 400 and positions 25
  // and 75, the axis runs from pixel 150 to pixel 350.
  startPixel_ = SumToInt(start, Round(size * 0.01 * startPosition_));
  endPixel_ = SumToInt(start, Round(size * 0.01 * endPosition_));
  RecalcSizeAndCentre();
}

void TChartAxis::RecalcSizeAndCentre() {
  axisPixels_ = ClampToInt(static_cast<std::int64_t>(endPixel_) - startPixel_);
  centerPixel_ = static_cast<int>((static_cast<std::int64_t>(startPixel_) + endPixel_) / 2);
  RecalcRange();
}

// Derives the scale from the current range and axisPixels_, so it must run after either of them
// changes. The conversions below read only these stored results.
void TChartAxis::RecalcRange() {
  maxCoordinate_ = EngineMaxDrawCoordinate();
  curRange_ = curMaximum_ - curMinimum_;
  rangeIsZero_ = curRange_ == 0;
  // Ends of opposite sign so far apart that their difference overflows:
  // the scale is taken from half of each end, which stays finite.
  wideRange_ = std::isinf(curRange_) && std::isfinite(curMinimum_) && std::isfinite(curMaximum_);
  if (rangeIsZero_) {
    // No scale exists for an empty range; the linear conversions test rangeIsZero_ and answer the
    // centre pixel instead.
    pixelsPerUnit_ = 0;
  } else if (wideRange_) {
    // Halving both the pixels and the ends keeps the quotient the same: 300 pixels for -1.5e308 to
    // 1.5e308 give 150 / 1.5e308, about 1e-306 pixels per unit.
    pixelsPerUnit_ = (axisPixels_ * 0.5) / (curMaximum_ * 0.5 - curMinimum_ * 0.5);
  } else {
    pixelsPerUnit_ = axisPixels_ / curRange_;
  }
  if (logarithmic_) {
    // An end that is not positive has no logarithm and counts as 0, the logarithm of 1.
    logMinimum_ = curMinimum_ > 0 ? std::log(curMinimum_) : 0;
    logMaximum_ = curMaximum_ > 0 ? std::log(curMaximum_) : 0;
    logRange_ = logMaximum_ - logMinimum_;
    pixelsPerLogUnit_ = logRange_ == 0 ? 0 : axisPixels_ / logRange_;
  }
  const int h = isDepth_ ? chart_->ChartHeight() : chart_->TotalDepth3D();
  depthPixel_ = Round(zPosition_ * h * 0.01);
}

// Widens the value range so that the old range fits between the margins. The axis is shortened for
// a moment, the old end pixels are read as values on that shorter scale, and the full length is
// then restored. For 0 to 100 on pixels 0 to 100 with margins of 10, the scale covers 80 pixels,
// the ends read -12.5 and 112.5, and value 0 then lands on pixel 10.
void TChartAxis::WidenForMargins(const TRect& Margins) {
  const int a = horizontal_ ? Margins.Left : Margins.Top;
  const int b = horizontal_ ? Margins.Right : Margins.Bottom;
  const int s = startPixel_;
  const int e = endPixel_;
  startPixel_ = SumToInt(s, a);
  endPixel_ = SumToInt(e, -static_cast<std::int64_t>(b));
  // PixelToValue divides by axisPixels_, so the shortened length must be stored before the two
  // calls below.
  axisPixels_ = ClampToInt(static_cast<std::int64_t>(endPixel_) - startPixel_);
  const double vs = PixelToValue(s);
  const double ve = PixelToValue(e);
  RecalcPositions();
  curMaximum_ = ve;
  curMinimum_ = vs;
  // On an upright vertical axis or an inverted horizontal one the start pixel holds the maximum,
  // so the two ends arrive reversed.
  if (curMinimum_ > curMaximum_) std::swap(curMinimum_, curMaximum_);
  RecalcRange();
}

void TChartAxis::ShiftRange(double Offset, bool CheckLimits) {
  // With limits on, the range moves only while the series reach beyond the end it moves towards.
  // The whole Offset is then applied, even if that passes the last value.
  if (CheckLimits) {
    if (Offset > 0) {
      if (!(hooks_->CalcSeriesMinMax(*this, false, horizontal_) > maximum_)) return;
    } else if (Offset < 0) {
      if (!(hooks_->CalcSeriesMinMax(*this, true, horizontal_) < minimum_)) return;
    } else {
      return;
    }
  }
  automatic_ = false;
  automaticMaximum_ = false;
  automaticMinimum_ = false;
  maximum_ += Offset;
  minimum_ += Offset;
  chart_->Invalidate();
}

// ---- value to pixel ----

int TChartAxis::ClampPixel(double P) const {
  // A value that is not a number has no place on the axis.
  if (P != P) return centerPixel_;
  return PixelAt(0, P, maxCoordinate_);
}

double TChartAxis::LinearOffsetPixels(double Value) const {
  // The products are subtracted instead of the values, since Value - curMinimum_ could itself
  // overflow here.
  if (wideRange_) return Value * pixelsPerUnit_ - curMinimum_ * pixelsPerUnit_;
  return (Value - curMinimum_) * pixelsPerUnit_;
}

// For 0 to 100 on pixels 0 to 200, value 25 gives an offset of 50: pixel 50, or 150 when inverted.
int TChartAxis::LinearX(double Value) const {
  if (rangeIsZero_) return centerPixel_;
  const double d = LinearOffsetPixels(Value);
  return ClampPixel(inverted_ ? endPixel_ - d : startPixel_ + d);
}

int TChartAxis::LinearY(double Value) const {
  if (rangeIsZero_) return centerPixel_;
  const double d = LinearOffsetPixels(Value);
  return ClampPixel(inverted_ ? startPixel_ + d : endPixel_ - d);
}

int TChartAxis::LogX(double Value) const {
  if (logRange_ == 0) return centerPixel_;
  // Zero, negative values and NaN have no usable logarithm and go to the end that holds the
  // minimum.
  if (!(Value > 0)) return inverted_ ? endPixel_ : startPixel_;
  // For 1 to 1000 on pixels 0 to 300, value 10 lies a third of the way along: pixel 100, or 200
  // when inverted.
  const double d = inverted_ ? logMaximum_ - std::log(Value) : std::log(Value) - logMinimum_;
  return ClampPixel(startPixel_ + RoundToEvenDouble(pixelsPerLogUnit_ * d));
}

int TChartAxis::LogY(double Value) const {
  if (logRange_ == 0) return centerPixel_;
  if (!(Value > 0)) return inverted_ ? startPixel_ : endPixel_;
  const double d = inverted_ ? logMaximum_ - std::log(Value) : std::log(Value) - logMinimum_;
  return ClampPixel(endPixel_ - RoundToEvenDouble(pixelsPerLogUnit_ * d));
}

int TChartAxis::Depth(double Value) const {
  if (rangeIsZero_) return centerPixel_;
  if (wideRange_) {
    return ClampPixel(inverted_ ? curMaximum_ * pixelsPerUnit_ - Value * pixelsPerUnit_
                                : Value * pixelsPerUnit_ - curMinimum_ * pixelsPerUnit_);
  }
  return ClampPixel(inverted_ ? pixelsPerUnit_ * (curMaximum_ - Value) : (Value - curMinimum_) * pixelsPerUnit_);
}

// ---- pixel to value ----

double TChartAxis::PixelToValue(int Pixel) const {
  const double offset = inverted_ ? static_cast<double>(endPixel_) - Pixel : static_cast<double>(Pixel) - startPixel_;
  if (logarithmic_ && !isDepth_) {
    // The end pixels return the exact range ends, without the rounding of a trip through log and
    // exp.
    if (Pixel == startPixel_) return (!horizontal_ && !inverted_) || (horizontal_ && inverted_) ? curMaximum_ : curMinimum_;
    if (Pixel == endPixel_) return (!horizontal_ && !inverted_) || (horizontal_ && inverted_) ? curMinimum_ : curMaximum_;
    if (logRange_ == 0 || axisPixels_ == 0) return curMinimum_;
    const double t = offset * logRange_ / axisPixels_;
    return horizontal_ ? std::exp(logMinimum_ + t) : std::exp(logMaximum_ - t);
  }
  // Margins can leave the axis with no length or a negative one; 0 is returned instead of dividing
  // by it.
  if (axisPixels_ < 1) return 0;
  if (wideRange_) {
    // The width overflows: a weighted mean of the two ends stays finite.
    const double f = offset / axisPixels_;
    return horizontal_ ? curMinimum_ * (1 - f) + curMaximum_ * f : curMaximum_ * (1 - f) + curMinimum_ * f;
  }
  const double t = offset * curRange_ / axisPixels_;
  // Pixels grow downwards, so a vertical axis counts down from its maximum: for 0 to 100 on pixels
  // 0 to 200, pixel 50 gives 100 - 25 = 75, which LinearY maps back to 50.
  return horizontal_ ? curMinimum_ + t : curMaximum_ - t;
}

}  // namespace plotvane
