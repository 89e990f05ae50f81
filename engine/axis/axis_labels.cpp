// The labels of an axis: which labels, their texts, placement and drawing.
//
// Labels never raise by themselves, and every run of labels is bounded: a
// range of 10,000 increments or more (or one that is not finite) gives no
// value labels, the event loop stops after index 2000, and a label value
// that stepping no longer moves ends its run.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

#include "engine/axis/axis.h"
#include "engine/panel/date_steps.h"
#include "engine/panel/label_text.h"
#include "engine/panel/text_helpers.h"
#include "platform/base/date_time.h"
#include "platform/base/float_format.h"
#include "platform/base/rounding.h"

namespace plotvane {
namespace {

constexpr int MaxEventLabelIndex = 2000;
// This slack is in axis units, not in increments, and is the same at both ends of the range.
constexpr double EventLabelTolerance = 1e-7;

// Whole numbers up to this size are exact doubles.
constexpr double MaxExactWholeNumber = 9007199254740992.0;

// How far, in increments, a value may miss a whole number of increments and
// still count as on it. A decimal range end over a decimal increment misses
// the whole number it stands for by a unit or two in the quotient's last
// place (0.7 / 0.1 is 6.999999999999999). Far from zero those units grow
// with the quotient; a hundredth of a step is where they stop counting, so
// that no label lands visibly beyond the range.
double StepTolerance(double Steps) {
  // For ordinary quotients the fixed 1e-9 decides; the part that grows with the quotient reaches
  // the 0.01 cap at about 2.25e13 steps.
  return std::min(1e-9 + 2 * std::numeric_limits<double>::epsilon() * std::abs(Steps), 0.01);
}

// Whole numbers come back without a negative zero, so that no label reads "-0".
bool IsWholeSteps(double Steps, double& Whole) {
  // Whole is written even when the answer is False, so callers use it only after a True. A Steps
  // that is not a number fails the comparison and counts as not whole.
  Whole = RoundToEvenDouble(Steps) + 0.0;
  return std::abs(Steps - Whole) <= StepTolerance(Steps);
}

// 6.999999999999999 gives 7, where a bare floor would give 6 and lose the top label; 6.5 gives 6.
double WholeStepsAtOrBelow(double Steps) {
  double whole = 0;
  return IsWholeSteps(Steps, whole) ? whole : std::floor(Steps) + 0.0;
}

// The counterpart for the lower end: 3.0000000001 gives 3 rather than 4, so a label on the minimum
// is kept, and -2.5 gives -2.
double WholeStepsAtOrAbove(double Steps) {
  double whole = 0;
  return IsWholeSteps(Steps, whole) ? whole : std::ceil(Steps) + 0.0;
}

double WholeStepsTowardZero(double Steps) {
  double whole = 0;
  return IsWholeSteps(Steps, whole) ? whole : std::trunc(Steps) + 0.0;
}

// The alignment table [horizontal][other side].
int AlignFor(bool Horizontal, bool OtherSide) {
  // As DrawLabelText reads these codes for its box, 0 starts the text at the anchor, 2 ends it
  // there and 6 centres it; 8 more puts the text above the anchor, so 14 is centred and above.
  if (Horizontal) return OtherSide ? 14 : 6;
  return OtherSide ? 0 : 2;
}

// Holds the chart's OnGetAxisLabel off for a scope.
class THeldAxisLabel {
 public:
  // The constructor and destructor pair the two calls, so the event acts again however the scope
  // is left.
  explicit THeldAxisLabel(TAxisPanelHooks& Hooks) : hooks_(Hooks) { hooks_.HoldGetAxisLabel(true); }
  ~THeldAxisLabel() { hooks_.HoldGetAxisLabel(false); }
  // A copy would let the event act again when it died, while the first holder still counts on it
  // being held.
  THeldAxisLabel(const THeldAxisLabel&) = delete;
  THeldAxisLabel& operator=(const THeldAxisLabel&) = delete;

 private:
  TAxisPanelHooks& hooks_;
};

}  // namespace

// A negative value on a date-time axis starts as an empty text, which the label event may still
// fill in.
std::string TChartAxis::FormatLabelValue(double Value) {
  std::string text;
  if (!dateTimeNow_) {
    text = FormatFloat(axisValuesFormat_, Value);
  } else if (Value >= 0) {
    // Without a format of its own the axis picks one from the width of the whole range, not from
    // the value, so labels of one range share a format.
    text = dateTimeFormat_.empty() ? FormatDateTime(DateTimeFormatForStep(curRange_), Value)
                                   : FormatDateTime(dateTimeFormat_, Value);
  }
  if (hooks_->HasGetAxisLabel()) hooks_->GetAxisLabel(*this, nullptr, -1, text);
  // Done after the event, so that spaces in a text the event supplied become line breaks too.
  if (labelsMultiLine_) text = ReplaceCharInText(text, ' ', LabelLineBreak);
  return text;
}

TAxisLabelStyle TChartAxis::ResolveAutoLabelStyle() const { return hooks_->AutoLabelStyle(*this); }

// Without a spread in Z the depth axis has no values worth showing, and talText makes DrawLabels
// write the series titles instead.
TAxisLabelStyle TChartDepthAxis::ResolveAutoLabelStyle() const {
  return Hooks().SeriesSpanDepth() ? talValue : talText;
}

// ---- which labels ----

void TChartAxis::DrawLabels() {
  // The last label of each row is remembered for ClearOfMovedLabel; one left from an earlier
  // drawing would push out labels of this one.
  drawnInRow_ = {};
  const TAxisLabelStyle style = EffectiveLabelStyle();
  if (style == talNone) return;
  // The font goes on the canvas before LabelIncrement, which measures label texts there to find
  // how many fit.
  chart_->Canvas().ApplyFont(LabelsFont());
  const double inc = LabelIncrement();
  labelStep_ = inc;
  int i = NoDateTimeStepIndex;
  // Calendar steps start from the increment that was set; the index then climbs the step table
  // until its step is no shorter than the increment that fits the labels, or is a year.
  if (dateTimeNow_ && exactDateTime_ && increment_ != 0) {
    i = DateTimeStepIndex(increment_);
    if (i != NoDateTimeStepIndex) {
      while (inc > DateTimeStepTable[static_cast<std::size_t>(i)] && i != dtOneYear) ++i;
    }
  }
  // Like labelStep_, this must be set before any drawing method runs: DrawLinearLabels,
  // DrawCalendarLabels and StepLabelValue read both instead of taking parameters.
  dateTimeStep_ = i;
  // Written as a negated condition so that a step or a range end that is not a number also draws
  // nothing. The test holds for point labels and depth titles as well.
  if (!((inc > 0 || (i >= dtHalfMonth && i <= dtOneYear)) && curMaximum_ >= curMinimum_)) return;
  switch (style) {
    case talValue:
      if (hooks_->HasGetNextAxisLabel()) {
        DrawEventLabels();
      } else {
        DrawStepLabels();
      }
      break;
    case talMark:
      DrawPointLabels();
      break;
    case talText:
      if (isDepth_) {
        DrawDepthTitles();
      } else {
        DrawPointLabels();
      }
      break;
    default:
      break;
  }
}

void TChartAxis::DrawStepLabels() {
  // The walk over powers of the base is only for an automatic increment; a set increment gives
  // evenly spaced values even on a logarithmic axis.
  if (logarithmic_ && increment_ == 0) {
    DrawLogarithmicLabels();
  } else {
    DrawLinearLabels();
  }
}

// Gives the next label below Value. Steps from half a month to a year have no fixed length in
// days, so they go through the calendar instead of a subtraction. Callers check that the result
// really is lower.
double TChartAxis::StepLabelValue(double Value) const {
  if (exactDateTime_ && dateTimeNow_ && dateTimeStep_ >= dtHalfMonth && dateTimeStep_ <= dtOneYear) {
    AdvanceDateTime(true, false, Value, dateTimeStep_, labelStep_);
    return Value;
  }
  return Value - labelStep_;
}

void TChartAxis::DrawValueLabel(double Value) {
  const int pos = ValueToPixel(Value);
  // Unless labelsOnAxis_ is set, a label exactly on either end pixel is left out along with its
  // tick.
  if (labelsOnAxis_ || (startPixel_ < pos && pos < endPixel_)) {
    // The tick is added here or in PlaceLabel, never in both: with tickOnLabelsOnly_ a value whose
    // label is refused for lack of room gets no tick.
    if (!tickOnLabelsOnly_) AddTick(pos);
    if (Labels()) {
      const std::string text = FormatLabelValue(Value);
      const TLabelExtent label = LabelExtentAt(pos, text);
      if (ClearOfMovedLabel(label)) PlaceSpacedLabel(pos, text, label);
    }
  }
}

void TChartAxis::DrawLinearLabels() {
  const double inc = labelStep_;
  // Also refuses a range that is not a number.
  if (!(std::abs(curRange_ / inc) < MaxValueLabelSteps)) return;
  const int i = dateTimeStep_;
  // Steps of a day and longer start from a truncated date; shorter ones are laid out as plain
  // multiples of the increment.
  if (dateTimeNow_ && exactDateTime_ && i >= dtOneDay && i <= dtOneYear) {
    DrawCalendarLabels();
    return;
  }
  ForEachLinearLabelValue(curMinimum_, curMaximum_, inc, [this](double Value) { DrawValueLabel(Value); });
}

// Visits the values from the top down. For 0 to 10.5 in steps of 2, a rounded first label gives
// 10, 8, 6, 4, 2, 0; without rounding 10.5 is no multiple of 2, and the values are 10.5, 8.5 and
// so on down to 0.5.
void TChartAxis::ForEachLinearLabelValue(double Minimum, double Maximum, double Inc,
                                         const std::function<void(double)>& Visit) const {
  // Every label is the first one less a whole number of increments. When
  // the first label is itself a whole multiple of the increment, each label
  // is its own multiple, so that zero reads 0 and the end of a range that
  // ends on a step is labelled.
  double first = Maximum;
  // Ends that print alike count as one value, and the first label then stays at the maximum.
  if (FloatToStr(Minimum) != FloatToStr(Maximum) && roundFirstLabel_) {
    first = WholeStepsAtOrBelow(Maximum / Inc) * Inc;
  }
  double top = 0;
  // Above the exact whole numbers, taking 1 from the multiple may not change it, so such values
  // are counted from the first label instead.
  const bool multiples = IsWholeSteps(first / Inc, top) && std::abs(top) < MaxExactWholeNumber;
  if (multiples) first = top * Inc;
  const bool single =
      Maximum - Minimum == 0 || Maximum - Minimum < MinAxisRange || FloatToStr(first) == FloatToStr(first - Inc);
  if (single || !multiples) {
    // Whole increments from the first label down to the minimum; a single
    // label only when it lies within the range.
    double count = WholeStepsAtOrBelow((first - Minimum) / Inc);
    // A first label below the minimum makes the count negative, and the loop then visits nothing.
    if (single) count = std::min(count, 0.0);
    for (double k = 0; k <= count && k <= MaxValueLabelSteps; ++k) Visit(first - k * Inc);
    return;
  }
  const double bottom = WholeStepsAtOrAbove(Minimum / Inc);
  // Multiplying afresh for each label keeps rounding errors from adding up, as they would by
  // repeated subtraction.
  for (double j = top; j >= bottom && top - j <= MaxValueLabelSteps; --j) Visit(j * Inc);
}

void TChartAxis::DrawCalendarLabels() {
  const double inc = labelStep_;
  double v = TruncateDateToStep(dateTimeStep_, curMaximum_);
  // The truncated date may still lie above the maximum, so it is stepped down into the range
  // first. A step that fails to go lower ends the method without labels.
  for (int n = 0; v > curMaximum_ && n < MaxValueLabelSteps; ++n) {
    const double next = StepLabelValue(v);
    if (!(next < v)) return;
    v = next;
  }
  // A billionth of an increment of slack keeps a label that should fall on the minimum from being
  // lost to rounding.
  const double limit = curMinimum_ - StepTolerance(0) * inc;
  if (rangeIsZero_ || curMaximum_ - curMinimum_ < MinAxisRange || FloatToStr(v) == FloatToStr(v - inc)) {
    if (v >= limit) DrawValueLabel(v);
    return;
  }
  for (int n = 0; v >= limit && n <= MaxValueLabelSteps; ++n) {
    DrawValueLabel(v);
    const double next = StepLabelValue(v);
    if (!(next < v)) break;
    v = next;
  }
}

// Walks up from Start, multiplying by the base or adding Start divided by the base: with base 10
// and Start 100 the values are 100, 1000, ... or 100, 110, 120, ... The result counts the values
// handed to DrawValueLabel, which may still refuse to draw them.
int TChartAxis::DrawLogRun(bool Multiply, double Start) {
  const double b = logarithmicBase_;
  // With a base of 1 or less the multiplied values would not grow, and the logarithm of 1 would be
  // a zero divisor.
  if (b <= 1) return 0;
  const double step = std::pow(b, std::log(Start) / std::log(b) - 1);
  // As many values as the run would visit: as with linear labels, 10,000
  // or more give none.
  const double visits = Multiply ? std::log(curMaximum_ / Start) / std::log(b) : (curMaximum_ - Start) / step;
  if (!(visits < MaxValueLabelSteps)) return 0;
  int count = 0;
  double v = Start;
  for (int n = 0; v <= curMaximum_ && n <= MaxValueLabelSteps; ++n) {
    // Start may be a power below the range; such values are stepped over and not counted.
    if (v >= curMinimum_) {
      DrawValueLabel(v);
      ++count;
    }
    const double next = Multiply ? v * b : v + step;
    if (!(next > v)) break;
    v = next;
  }
  return count;
}

void TChartAxis::DrawLogarithmicLabels() {
  if (curMinimum_ == curMaximum_) return;
  const double b = logarithmicBase_;
  double s;
  if (curMinimum_ > 0) {
    // The nearest power, which may lie on either side of the minimum: with base 10, a minimum of
    // 20 gives 10 and a minimum of 50 gives 100.
    s = LogStep(curMinimum_);
  } else {
    // Zero and negative values have no logarithm, so the axis' own current minimum is replaced,
    // and it stays replaced after this method. DrawLogRun tests its values against the new one.
    curMinimum_ = curMinimum_ == 0 ? 0.1 : LogStep(1e-10);
    s = curMinimum_;
  }
  if (minorGrid_->Visible()) {
    // A tick a decade below the range lets the minor grid fill the first
    // decade; one at the start when the start lies beyond the range.
    double u = s;
    // With base 10 and a minimum of 50 the start is 100, so the tick goes to 5; with a minimum of
    // 20 the start of 10 is already below and serves as it is.
    if (u >= curMinimum_) u = std::pow(b, std::log(curMinimum_) / std::log(b) - 1);
    if (u < curMinimum_) AddTick(ValueToPixel(u));
    if (s > curMaximum_) AddTick(ValueToPixel(s));
  }
  // The second run is for a range without a power of the base. For 20 to 80 in base 10 the first
  // run meets only 10 and 100 and counts none; the second goes from 10 in steps of 1 and offers
  // 20, 21, ... 80.
  if (DrawLogRun(true, s) == 0) DrawLogRun(false, s);
}

void TChartAxis::DrawEventLabels() {
  double v = curMinimum_;
  // Starting as True means that a handler which leaves Stop alone ends the run at index 0, and the
  // ordinary step labels are drawn. Neither Stop nor the value is reset between calls, so each
  // call sees what the last one left.
  bool stop = true;
  for (int index = 0; index <= MaxEventLabelIndex; ++index) {
    hooks_->GetNextAxisLabel(*this, index, v, stop);
    if (stop) {
      if (index == 0) DrawStepLabels();
      return;
    }
    // A value outside the range ends the run rather than being skipped, and at index 0 it does so
    // without falling back to step labels.
    if (!(curMinimum_ - EventLabelTolerance <= v && v <= curMaximum_ + EventLabelTolerance)) return;
    DrawValueLabel(v);
  }
}

void TChartAxis::DrawPointLabels() {
  const TAxisLabelStyle style = EffectiveLabelStyle();
  int first = 0;
  int last = -1;
  if (!hooks_->VisiblePointRange(*this, first, last)) return;
  // Tells whether the width of the text or its height takes up room along the axis; a quarter turn
  // swaps the two.
  bool along = horizontal_;
  if (labelsAngle_ == 90 || labelsAngle_ == 270) along = !along;
  TCanvas3D& canvas = chart_->Canvas();
  int lastPos = -1;
  int lastHalf = 0;
  for (int index = first; index <= last; ++index) {
    double value = 0;
    std::string text;
    if (!hooks_->PointLabelAt(*this, style, index, value, text)) continue;
    if (!(curMinimum_ <= value && value <= curMaximum_)) continue;
    const int pos = ValueToPixel(value);
    // The tick belongs to the point, so it is added even when the text is empty or the label finds
    // no room.
    if (!tickOnLabelsOnly_) AddTick(pos);
    if (!Labels() || text.empty()) continue;
    int lines = 0;
    std::int64_t size = along ? MultiLineTextWidth(canvas, text, lines)
                              : static_cast<std::int64_t>(canvas.FontHeight()) * CountLabelLines(text);
    // Labels keep clear of each other where they will be drawn: a label
    // moved into the picture is measured from where it moved to.
    const TLabelExtent label = LabelExtentAt(pos, text);
    const std::int64_t centre = static_cast<std::int64_t>(pos) + label.Shift;
    if (labelsSeparation_ != 0 && lastPos != -1) {
      // From here size is half the room needed, separation included: a text 40 wide with a
      // separation of 10 gives (40 + 8) / 2 = 24.
      size = (size + Trunc64(static_cast<double>(size) * 0.02 * labelsSeparation_)) / 2;
      // Points may run either way along the axis, so the side is chosen by where the label falls.
      // With the last label at 100 and both halves 24, the next one going up needs a centre of 148
      // or more.
      const bool clear = centre < lastPos ? centre + size <= static_cast<std::int64_t>(lastPos) - lastHalf
                                          : centre - size >= static_cast<std::int64_t>(lastPos) + lastHalf;
      if (clear && ClearOfMovedLabel(label)) {
        PlaceSpacedLabel(pos, text, label);
        // Only a label that was placed is remembered, so a refused one does not block those after
        // it.
        lastPos = ClampToInt(centre);
        lastHalf = ClampToInt(size);
      }
    } else if (ClearOfMovedLabel(label)) {
      PlaceSpacedLabel(pos, text, label);
      lastPos = ClampToInt(centre);
      lastHalf = ClampToInt(size / 2);
    }
  }
}

void TChartAxis::DrawDepthTitles() {
  if (!hooks_->HasActiveSeries()) return;
  // Slots beyond the int range or 10,000 and more of them are no series'.
  if (!(std::abs(curMinimum_) < 1e9 && std::abs(curMaximum_) < 1e9)) return;
  const int lo = Trunc(curMinimum_);
  const int hi = Trunc(curMaximum_);
  if (hi - lo >= MaxValueLabelSteps) return;
  for (int i = lo; i <= hi; ++i) {
    // Titles sit in the middle of unit-wide slots counted down from the maximum: with a maximum of
    // 3, index 0 is at 2.5 and index 1 at 1.5.
    const int pos = ValueToPixelY(curMaximum_ - i - 0.5);
    if (!tickOnLabelsOnly_) AddTick(pos);
    if (Labels()) {
      std::string text = hooks_->LegendSeriesTitle(i, true);
      // The event gets the series' index here, not the -1 of a value label, though the series
      // itself is still null.
      if (hooks_->HasGetAxisLabel()) hooks_->GetAxisLabel(*this, nullptr, i, text);
      PlaceLabel(pos, text, nullptr);
    }
  }
}

// ---- placing and drawing a label ----

int TChartAxis::DepthLabelY() const {
  const TRect& r = chart_->ChartRect();
  return otherSide_ ? ClampToInt(static_cast<std::int64_t>(r.Bottom) - depthPixel_)
                    : ClampToInt(static_cast<std::int64_t>(r.Top) + depthPixel_);
}

void TChartAxis::PlaceLabel(int Pos, const std::string& Text, TAxisItem* Item, std::optional<std::int64_t> Shift) {
  if (tickOnLabelsOnly_) AddTick(Pos);
  TCanvas3D& canvas = chart_->Canvas();
  canvas.ApplyFont(Item ? Item->Font() : LabelsFont());
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetStyle(bsClear);
  // On a depth axis Pos is a depth: it goes to the canvas as Z, while the other two coordinates
  // come from the label position and the chart rectangle. Alternating rows and shifting into the
  // picture do not apply.
  if (isDepth_) {
    canvas.SetTextAlign(DepthTextAlign());
    const TView3DOptions& options = chart_->View3DOptions();
    if (options.Rotation() == 360 || options.Orthogonal()) Pos = ClampToInt(static_cast<std::int64_t>(Pos) + canvas.FontHeight() / 2);
    const int x = otherSide_ ? labelsPos_ : labelsPos_ - canvas.TextWidth("W") / 2 - 2;
    canvas.TextOut3D(x, DepthLabelY(), Pos, Text);
    return;
  }
  // The shift and the position across the axis both depend on alternateFlag_, so they are taken
  // before it flips for the next label.
  const std::int64_t shift = Shift ? *Shift : LabelExtentAt(Pos, Text).Shift;
  const std::int64_t across = NextLabelAcross();
  if (labelsAlternate_) alternateFlag_ = !alternateFlag_;
  if (horizontal_) {
    DrawLabelText(Pos, ClampToInt(across), labelsAngle_, Text, Item, shift);
  } else {
    DrawLabelText(ClampToInt(across), Pos, labelsAngle_, Text, Item, shift);
  }
}

// Reads the row of the next label without changing it. With labelsPos_ at 200 and a font height of
// 12, the second row of a horizontal axis is at 212, or at 188 on the other side; a vertical axis
// moves out by its widest label instead.
std::int64_t TChartAxis::NextLabelAcross() {
  std::int64_t across = labelsPos_;
  if (labelsAlternate_ && !alternateFlag_) {
    if (horizontal_) {
      const int h = chart_->Canvas().FontHeight();
      across += otherSide_ ? -h : h;
    } else {
      const int w = WidestLabel();
      across += otherSide_ ? w : -static_cast<std::int64_t>(w);
    }
  }
  return across;
}

TChartAxis::TLabelExtent TChartAxis::LabelExtentAt(int Pos, const std::string& Text) {
  TLabelExtent label;
  label.Row = labelsAlternate_ && !alternateFlag_ ? 1 : 0;
  label.Left = Pos;
  label.Right = Pos;
  // Only unturned labels of a horizontal axis are shifted. The others keep a zero extent and no
  // shift, which ClearOfMovedLabel lets through.
  if (isDepth_ || !horizontal_ || labelsAngle_ != 0) return label;
  const TLabelAnchor anchor = AnchorLabelText(Pos, ClampToInt(NextLabelAcross()), 0, Text);
  int lines = 0;
  const std::int64_t width = MultiLineTextWidth(chart_->Canvas(), Text, lines);
  label.Shift = ShiftIntoPicture(anchor.X, anchor.Y, width);
  // The canvas centres a text of width w at X - w / 2.
  label.Left = anchor.X + label.Shift - width / 2;
  label.Right = label.Left + width;
  return label;
}

// Labels left in place are spaced by their callers; this test matters only when the new label or
// the last one in its row was shifted. The gap is a share of the wider label, at least one pixel:
// width 40 and separation 10 ask for 4.
bool TChartAxis::ClearOfMovedLabel(const TLabelExtent& Label) const {
  const TDrawnLabel& last = drawnInRow_[static_cast<std::size_t>(Label.Row)];
  if (!last.Drawn || (Label.Shift == 0 && !last.Moved)) return true;
  const std::int64_t widest = std::max(Label.Right - Label.Left, last.Right - last.Left);
  const std::int64_t gap =
      std::max<std::int64_t>(1, Round64(std::max(labelsSeparation_, 0) * 0.01 * static_cast<double>(widest)));
  return Label.Right + gap <= last.Left || Label.Left >= last.Right + gap;
}

void TChartAxis::PlaceSpacedLabel(int Pos, const std::string& Text, const TLabelExtent& Label) {
  PlaceLabel(Pos, Text, nullptr, Label.Shift);
  // Stored under the row the label was measured for, since PlaceLabel has flipped alternateFlag_
  // by now.
  drawnInRow_[static_cast<std::size_t>(Label.Row)] = {true, Label.Shift != 0, Label.Left, Label.Right};
}

// Finds where the text starts for each angle and side. For the right-angled turns the result lies
// one line step before the first line, because DrawLabelText moves on by a step before it draws
// each line.
TChartAxis::TLabelAnchor TChartAxis::AnchorLabelText(int X, int Y, int Angle, const std::string& Text) {
  TCanvas3D& canvas = chart_->Canvas();
  const bool h = horizontal_;
  const bool o = otherSide_;
  const int fontHeight = canvas.FontHeight();
  const int h2 = fontHeight / 2;
  // Positions in 64 bits: the anchor may lie at the ends of the int range.
  std::int64_t x = X;
  std::int64_t y = Y;
  int align = 0;
  switch (Angle) {
    case 0:
      if (h) {
        align = AlignFor(true, o);
      } else if (labelsAlign_ == alDefault) {
        align = AlignFor(false, o);
      } else if (o) {
        align = 2;
        x += LabelsBandSize();
      } else {
        align = 0;
        x -= LabelsBandSize();
      }
      if (!h) y -= h2;
      break;
    case 45:
      align = 0;
      if (h) {
        if (o) {
          const int w = canvas.TextWidth("Wj");
          x -= w;
          y -= w;
        } else {
          // Moves the start back along the diagonal so that the end of the text meets the tick: a
          // text 100 wide starts 71 to the left and 71 lower.
          const int w = Round(canvas.TextWidth(Text) * std::sin(std::numbers::pi / 4));
          x -= w;
          y += w;
        }
      }
      break;
    case 90:
      if (h) {
        align = AlignFor(false, o);
        x -= h2;
      } else {
        align = AlignFor(true, !o);
      }
      break;
    case 180:
      // Text turned upside down runs the opposite way, so it takes the alignment of the other
      // side.
      align = AlignFor(h, !o);
      if (!h) y += h2;
      break;
    case 270:
      if (h) {
        align = AlignFor(false, !o);
        x += h2;
      } else {
        align = AlignFor(true, o);
      }
      break;
    default:
      align = 0;
      break;
  }

  const int lines = CountLabelLines(Text);
  const std::int64_t lineStep = (Angle == 180 || Angle == 270) ? -fontHeight : fontHeight;
  const auto scaled = [&](double factor) { return Round64(static_cast<double>(lineStep) * factor); };
  if (h) {
    if (Angle == 0) {
      // On the other side the lines stack away from the axis: three lines of height 12 at Y 100
      // start from 64 and are drawn at 76, 88 and 100.
      y -= o ? scaled(lines) : lineStep;
    } else if (Angle == 180) {
      y -= o ? lineStep : scaled(lines);
    } else if (Angle == 90 || Angle == 270) {
      x -= scaled(0.5 * (lines + 1));
    }
  } else {
    if (Angle == 0 || Angle == 180) {
      // Centres the block on the tick together with the half font height taken above: two lines of
      // height 12 are drawn at Y - 12 and Y, and cover 12 pixels on each side.
      y -= scaled(0.5 * (lines + 1));
    } else if (Angle == 90) {
      x -= o ? lineStep : scaled(lines);
    } else if (Angle == 270) {
      x -= o ? scaled(lines) : lineStep;
    }
  }
  return {x, y, align, lines, lineStep};
}

void TChartAxis::DrawLabelText(int X, int Y, int Angle, const std::string& Text, TDezCustomShape* Shape,
                               std::int64_t Shift) {
  TCanvas3D& canvas = chart_->Canvas();
  const int fontHeight = canvas.FontHeight();
  const TLabelAnchor anchor = AnchorLabelText(X, Y, Angle, Text);
  std::int64_t x = anchor.X + Shift;
  std::int64_t y = anchor.Y;
  const int align = anchor.Align;
  int lines = anchor.Lines;
  const std::int64_t lineStep = anchor.LineStep;

  // Labels without an item of their own share the format kept by the items list.
  TDezCustomShape& shape = Shape ? *Shape : items_->LabelFormat();
  if (!shape.Transparent()) {
    const int half = canvas.TextWidth("W") / 2;
    int boxLines = 0;
    const int w2 = MultiLineTextWidth(canvas, Text, boxLines);
    const std::int64_t h2Box = static_cast<std::int64_t>(fontHeight) * boxLines;
    std::int64_t left = x;
    std::int64_t top = y + lineStep;
    std::int64_t right;
    int a = align;
    // Codes above 7 put the text above the anchor, so the box moves up by its height; what is left
    // after taking off 8 is the horizontal part.
    if (a > 7) {
      top -= h2Box;
      a -= 8;
    }
    const std::int64_t bottom = top + h2Box;
    right = left + w2;
    if (a == 2) {
      right = left;
      left -= w2;
    }
    if (a == 6) {
      left -= w2 / 2;
      right -= w2 / 2;
    }
    left -= half;
    right += half;
    TRect r{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
    if (depthPixel_ != 0) r = canvas.ProjectRect(r, depthPixel_);
    shape.PaintRotated(r, labelsAngle_, depthPixel_);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetStyle(bsClear);
  }

  canvas.SetTextAlign(align);
  std::string text = Text;
  bool draw = true;
  int xi = ClampToInt(x);
  int yi = ClampToInt(y);
  int z = depthPixel_;
  // The box is already painted and the anchor is not worked out again, so a changed text starts
  // where the old one would have. Its lines are counted anew for the loop below.
  if (OnDrawLabel) {
    OnDrawLabel(this, xi, yi, z, text, draw);
    if (draw) lines = CountLabelLines(text);
  }
  if (draw) {
    x = xi;
    y = yi;
    std::size_t start = 0;
    // The line count must match the breaks in the text: after the last line start lies beyond the
    // end, and another substr would throw.
    for (int line = 0; line < lines; ++line) {
      const std::size_t end = std::min(text.find(LabelLineBreak, start), text.size());
      const std::string piece = text.substr(start, end - start);
      if (Angle == 0) {
        y += lineStep;
        if (labelsExponent_) {
          DrawExponentText(ClampToInt(x), ClampToInt(y), piece, z);
        } else {
          canvas.TextOut3D(ClampToInt(x), ClampToInt(y), z, piece);
        }
      } else {
        if (Angle == 90 || Angle == 270) x += lineStep;
        if (Angle == 180) y += lineStep;
        canvas.RotatedTextOut3D(ClampToInt(x), ClampToInt(y), z, piece, Angle);
      }
      start = end + 1;
    }
  }
  // The alignment stays on the canvas after this call, so it is put back to 0 for whatever draws
  // next.
  canvas.SetTextAlign(0);
}

std::int64_t TChartAxis::ShiftIntoPicture(std::int64_t X, std::int64_t Y, std::int64_t Width) {
  TCanvas3D& canvas = chart_->Canvas();
  const TRect picture = chart_->ChartBounds();
  // A label wider than the picture keeps its left edge in it.
  const std::int64_t room = static_cast<std::int64_t>(picture.Right) - picture.Left;
  // The canvas centres a text of width w at X - w / 2; in 3D the anchor is
  // projected first, so the shift is measured where the text lands.
  std::int64_t shift = 0;
  // In 3D, moving the anchor by some pixels need not move the projected point by as many, so the
  // shift is refined up to three times. In a flat picture from 0 to 300, a label 40 wide at 290
  // moves by -10, and the second round finds nothing left to do.
  for (int round = 0; round < 3; ++round) {
    const TPoint p = canvas.ProjectPoint(ClampToInt(X + shift), ClampToInt(Y), depthPixel_);
    const std::int64_t left = static_cast<std::int64_t>(p.X) - Width / 2;
    std::int64_t by = 0;
    if (left < picture.Left) {
      by = picture.Left - left;
    } else if (left + Width > picture.Right && Width <= room) {
      by = picture.Right - (left + Width);
      if (left + by < picture.Left) by = picture.Left - left;
    }
    if (by == 0) break;
    shift += by;
  }
  return shift;
}

void TChartAxis::DrawExponentText(int X, int Y, const std::string& Text, int Z) {
  TCanvas3D& canvas = chart_->Canvas();
  std::size_t p = std::string::npos;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // The first E of either case splits the text and is itself not drawn: "1.5E3" becomes 1.5 with
    // a raised 3.
    if (std::toupper(static_cast<unsigned char>(Text[i])) == 'E') {
      p = i;
      break;
    }
  }
  if (p == std::string::npos) {
    canvas.TextOut3D(X, Y, Z, Text);
    return;
  }
  const std::string mantissa = Text.substr(0, p);
  const std::string exponent = Text.substr(p + 1);
  TFont& font = canvas.Font();
  const int s = font.Size();
  const int k = canvas.FontHeight() - 1;
  const int raisedY = ClampToInt(static_cast<std::int64_t>(Y) - k / 2 + 2);
  // When the text does not start at X, the exponent is drawn there first and the mantissa is set
  // to its left by the exponent's width.
  if (canvas.GetTextAlign() != 0) {
    font.SetSize(s - s / 4);
    canvas.TextOut3D(X, raisedY, Z, exponent);
    // Measured while the smaller font is still set; after the size is restored the width would
    // come out too large.
    const int w = canvas.TextWidth(exponent);
    font.SetSize(s);
    canvas.TextOut3D(ClampToInt(static_cast<std::int64_t>(X) - w - 1), Y, Z, mantissa);
  } else {
    canvas.TextOut3D(X, Y, Z, mantissa);
    const int w = canvas.TextWidth(mantissa);
    font.SetSize(s - s / 4);
    canvas.TextOut3D(ClampToInt(static_cast<std::int64_t>(X) + w + 1), raisedY, Z, exponent);
  }
  font.SetSize(s);
}

// ---- sizes for the layout ----

int TChartAxis::WidestValueLabel() {
  double lo = curMinimum_;
  double hi = curMaximum_;
  // Measures the ends on whole increments instead of the raw range ends, whose extra decimals
  // could widen the text: 0.37 to 9.87 in steps of 0.5 is measured as 0 and 9.5.
  if ((IsDateTimeAxis() && exactDateTime_) || roundFirstLabel_) {
    const double inc = LabelIncrement();
    lo = WholeStepsTowardZero(curMinimum_ / inc) * inc;
    hi = WholeStepsTowardZero(curMaximum_ / inc) * inc;
  }
  TCanvas3D& canvas = chart_->Canvas();
  int widest = 0;
  {
    // Measuring is not drawing, so the chart's label event is kept from acting on these two texts.
    THeldAxisLabel held(*hooks_);
    int lines = 0;
    widest = std::max(MultiLineTextWidth(canvas, FormatLabelValue(hi), lines),
                      MultiLineTextWidth(canvas, FormatLabelValue(lo), lines));
  }
  return ClampToInt(static_cast<std::int64_t>(widest) + canvas.TextWidth(" "));
}

int TChartAxis::WidestLabel() {
  TCanvas3D& canvas = chart_->Canvas();
  // Custom items take the place of the automatic labels, whatever the style, and each is measured
  // in its own font.
  if (items_->Count() > 0) {
    int widest = 0;
    for (int i = 0; i < items_->Count(); ++i) {
      TAxisItem& item = items_->ItemAt(i);
      canvas.ApplyFont(item.Font());
      int lines = 0;
      widest = std::max(widest, MultiLineTextWidth(canvas, item.Text(), lines));
    }
    return widest;
  }
  switch (EffectiveLabelStyle()) {
    case talValue:
      return WidestValueLabel();
    case talMark:
      return hooks_->MaxSeriesMarkWidth();
    case talText:
      return hooks_->MaxSeriesLabelWidth();
    default:
      return 0;
  }
}

}  // namespace plotvane
