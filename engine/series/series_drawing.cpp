// The drawing side of a series: visible range, depth slots, drawing order,
// pixel positions, page range and legend symbols.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

// Clamps before the cast, so a depth too large for an int stops at the limit instead of changing
// sign.
int SaturatedInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void TChartSeries::CalcVisibleRange() {
  // Set before the early returns, so an empty series, or one whose values all lie below the start,
  // keeps -1, -1.
  SetVisibleRange(-1, -1);
  const int count = Count();
  if (count == 0) return;
  const TCustomAxisPanel* chart = ParentChart();
  const TChartAxis* axis = PositionAxis();
  // The scans below stop at the first value past a limit, which works only on ordered values;
  // otherwise every point counts as visible.
  if (!calcVisiblePoints_ || positionValues_->Order() == loNone || !chart || !axis) {
    SetVisibleRange(0, count - 1);
    return;
  }
  const TRect& r = chart->ChartRect();
  const bool inverted = axis->Inverted();
  int startPixel, endPixel;
  // Start is the edge with the axis's low value: left or bottom, or the opposite edge when
  // inverted.
  if (mainIsY_) {  // the position axis is horizontal
    startPixel = inverted ? r.Right : r.Left;
    endPixel = inverted ? r.Left : r.Right;
  } else {
    startPixel = inverted ? r.Top : r.Bottom;
    endPixel = inverted ? r.Bottom : r.Top;
  }
  const double startValue = axis->PixelToValue(startPixel);
  const double endValue = axis->PixelToValue(endPixel);
  const TChartValueList& pos = *positionValues_;

  int first = 0;
  while (first < count && pos.Value(first) < startValue) ++first;
  if (first == count) return;
  int last;
  if (!(pos.Value(count - 1) > endValue)) {
    last = count - 1;
  } else {
    // With values 0, 10, 20, 30 and an axis from 5 to 25, first is 1 and the scan stops at index
    // 3. That point stays if outer points are included, else last becomes 2. A value equal to the
    // end is kept. With no value between the limits, last can drop to first - 1, an empty range.
    last = first;
    while (last < count && pos.Value(last) < endValue) ++last;
    // The last value is above the end, so the search stopped inside.
    if (!includeOuterPoint_ && pos.Value(last) > endValue) --last;
  }
  SetVisibleRange(first, last);
}

void TChartSeries::CalcZOrder() {
  TCustomAxisPanel* chart = ParentChart();
  // -1 asks for an automatic slot: in 3D the series takes the next one and advances the chart's
  // counter, so slots follow the order of the calls.
  if (zOrder_ == -1) {
    if (chart && chart->View3D()) {
      chart->SetLastDepthSlot(chart->LastDepthSlot() + 1);
      autoZOrder_ = chart->LastDepthSlot();
    } else {
      autoZOrder_ = 0;
    }
  } else if (chart && chart->LastDepthSlot() < EffectiveZOrder()) {
    // Keeps later automatic series behind a fixed slot: with the counter at 1 and a slot of 4, the
    // next automatic one gets 5.
    chart->SetLastDepthSlot(EffectiveZOrder());
  }
}

void TChartSeries::CalcZPositions() {
  const TCustomAxisPanel* chart = ParentChart();
  const std::int64_t seriesDepth = chart ? chart->SeriesDepth() : 0;
  const std::int64_t start = seriesDepth * autoZOrder_;
  // A depth_ of -1 takes the chart's series depth. With a series depth of 10 and autoZOrder_ 2,
  // start, middle and end are 20, 25 and 30; a depth_ of 4 gives 20, 22 and 24.
  const std::int64_t end = start + (depth_ != -1 ? depth_ : seriesDepth);
  SetZPositions(SaturatedInt(start), SaturatedInt((start + end) / 2), SaturatedInt(end));
  marks_->SetZPosition(middleZ_);
}

void TChartSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  if (Adder) Adder(DezMsg(DezMessage::GalleryNormal));
}

void TChartSeries::DoAfterDrawValues() {
  if (AfterDrawValues) AfterDrawValues(this);
}

void TChartSeries::DoBeforeDrawValues() {
  if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::DrawVisibleValues() {
  if (lastVisibleIndex_ < firstVisibleIndex_) return;
  if (DrawForward()) {
    for (int i = firstVisibleIndex_; i <= lastVisibleIndex_; ++i) DrawValue(i);
  } else {
    for (int i = lastVisibleIndex_; i >= firstVisibleIndex_; --i) DrawValue(i);
  }
}

void TChartSeries::PaintLegendShape(int ValueIndex, const TRect& Rect) {
  (void)ValueIndex;
  if (TCustomAxisPanel* chart = ParentChart()) chart->PaintLegendSymbol(Rect);
}

bool TChartSeries::SharesZOrder() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return false;
  for (const TChartSeries* other : chart->SeriesList())
    if (other != this && other->Active() && other->EffectiveZOrder() == EffectiveZOrder()) return true;
  return false;
}

bool TChartSeries::IsFirstOfZOrder() const {
  if (!Active()) return false;
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return true;
  // Only series listed before this one are compared, so one active series per slot answers true:
  // of A, B and C in slots 0, 0 and 1, A and C do.
  for (const TChartSeries* other : chart->SeriesList()) {
    if (other == this) break;
    if (other->Active() && other->EffectiveZOrder() == EffectiveZOrder()) return false;
  }
  return true;
}

bool TChartSeries::DrawForward() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (mainIsY_) {
    const bool inverted = chart && horizAxisObject_ && horizAxisObject_->Inverted();
    const bool forward = !inverted;
    // Two reversals cancel out: an inverted axis in a reversed view draws forward again.
    return chart && chart->ReversedView() ? !forward : forward;
  }
  return !(chart && vertAxisObject_ && vertAxisObject_->Inverted());
}

bool TChartSeries::DrawSeriesForward(int ValueIndex) const {
  (void)ValueIndex;
  const TCustomAxisPanel* chart = ParentChart();
  return !(chart && chart->ReversedView());
}

int TChartSeries::CalcXPos(double Value) const {
  const TCustomAxisPanel* chart = ParentChart();
  return chart && horizAxisObject_ ? horizAxisObject_->ValueToPixel(Value) : 0;
}

int TChartSeries::CalcYPos(double Value) const {
  const TCustomAxisPanel* chart = ParentChart();
  return chart && vertAxisObject_ ? vertAxisObject_->ValueToPixel(Value) : 0;
}

void TChartSeries::CalcPageRange(int& First, int& Last) const {
  const int count = Count();
  if (count == 0) {
    First = Last = -1;
    return;
  }
  const TCustomAxisPanel* chart = ParentChart();
  const std::int64_t perPage = chart ? chart->MaxPointsPerPage() : 0;
  if (perPage <= 0) {
    First = 0;
    Last = count - 1;
    return;
  }
  const std::int64_t page = chart->Page();
  std::int64_t first = (page - 1) * perPage;
  // A page before the first counts as the first.
  if (first < 0) first = 0;
  if (first >= count) first = perPage * std::max<std::int64_t>(0, count / perPage - 1);
  std::int64_t last = first + perPage - 1;
  // Here first is a multiple of perPage below count, so the remainder is not 0: 10 points at 4 per
  // page put indexes 8 and 9 on page 3.
  if (last >= count) last = first + count % perPage - 1;
  First = static_cast<int>(first);
  Last = static_cast<int>(last);
}

void TChartSeries::DrawLegendSymbol(int Index, const TRect& Rect) {
  // Index -1 stands for the series as a whole, which has no single colour when each point has its
  // own.
  if (Index == -1 && colorEachPoint_) return;
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TRepaintSwitch hold(*chart, false);
  TCanvas3D& canvas = chart->Canvas();
  const TColor colour = Index == -1 ? GetSeriesColor() : LegendItemColor(Index);
  canvas.Brush().SetColor(colour);
  if (colour == clNone) return;
  TColor backColor = chart->LegendColor();
  TBrushStyle brushStyle = Brush().Style();
  canvas.ApplyPen(Pen());
  PrepareLegendBrush(Index, backColor, brushStyle);
  if (const TChartPen* symbolPen = chart->LegendSymbolPen()) canvas.ApplyPen(*symbolPen);
  if (backColor == clDefault) {
    backColor = chart->LegendColor();
    if (backColor == clDefault) backColor = chart->Color();
  }
  const TBrushStyle savedStyle = Brush().Style();
  const bool swapStyle = brushStyle != savedStyle && !Brush().HasImageGraphic();
  // This is the series' own brush, changed only while the symbol is drawn; the scope exit below
  // puts the style back even if drawing throws.
  if (swapStyle) Brush().SetStyle(brushStyle);
  TScopeExit restore([&] {
    if (swapStyle) Brush().SetStyle(savedStyle);
  });
  chart->ApplyContrastBrush(colour, Brush(), backColor);
  PaintLegendShape(Index, Rect);
}

}  // namespace plotvane
