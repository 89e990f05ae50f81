/*
 * Stacks the values of related series in a chart, turns them into pixels, and sets up the margins,
 * pointers, pens and legend symbols that go with them. StackSum supplies the sums; PlottedValue
 * and StackedPixel add a point's value to them, and PlottedPixel maps the result onto the value
 * axis. PrepareToDraw opens a cache of these sums and DoAfterDrawValues closes it, so outside that
 * span each sum is computed from the chart's current series. Sums depend on the order of the
 * chart's series list.
 */
#include "engine/series/line/custom_series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "canvas/chart_pen.h"
#include "canvas/colors.h"
#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/hit_test.h"
#include "engine/series/series_marks.h"
#include "platform/base/rounding.h"

namespace plotvane {

namespace {


// Adds in 64 bits and clamps, so two large distances cannot wrap into a negative one.
int Plus(int A, std::int64_t B) { return ClampToInt(static_cast<std::int64_t>(A) + B); }

}  // namespace

// ---------------------------------------------------------------- construction

TCustomSeries::TCustomSeries(TComponent* Owner) : TCustomLineSeries(Owner) {
  // The callback holds a bare pointer to this series; the objects it is given to are owned members
  // and are destroyed with it.
  const TNotifyEvent repaint = [this](TObject*) { RedrawChart(); };
  SetIncludeOuterPoint(true);
  pointer_ = std::make_unique<TSeriesPointer>(this);
  areaLinesPen_ = std::make_unique<TChartPen>(repaint);
  outLine_ = std::make_unique<TChartHiddenPen>(repaint);
  shadow_ = std::make_unique<TDezShadow>(repaint);
  areaChartBrush_ = std::make_unique<TChartBrush>(repaint);
  gradient_ = std::make_unique<TDezGradient>(repaint);
}

// Defined here rather than in the header, which only forward-declares TChartHiddenPen; unique_ptr
// needs the complete type to delete it.
TCustomSeries::~TCustomSeries() = default;

// The setters below copy into the owned object instead of replacing it, so references handed out
// by the getters stay valid.
void TCustomSeries::SetAreaChartBrush(const TChartBrush& Value) { areaChartBrush_->Assign(Value); }
TBrushStyle TCustomSeries::AreaBrush() const { return areaChartBrush_->Style(); }
void TCustomSeries::SetAreaBrush(TBrushStyle Value) { areaChartBrush_->SetStyle(Value); }
void TCustomSeries::SetAreaLinesPen(const TChartPen& Value) { areaLinesPen_->Assign(Value); }
void TCustomSeries::SetOutLine(const TChartPen& Value) { outLine_->Assign(Value); }
void TCustomSeries::SetPointer(const TSeriesPointer& Value) { pointer_->Assign(Value); }
void TCustomSeries::SetShadow(const TDezShadow& Value) { shadow_->Assign(Value); }
void TCustomSeries::SetGradient(const TDezGradient& Value) { gradient_->Assign(Value); }

void TCustomSeries::SetLineBrush(TBrushStyle Value) {
  if (Brush().Style() == Value) return;
  Brush().SetStyle(Value);
  RedrawChart();
}

void TCustomSeries::SetStacked(TCustomSeriesStack Value) {
  if (stacked_ == Value) return;
  stacked_ = Value;
  // The family shares the value by its field: a sibling's setter would
  // share again and never end.
  if (TCustomAxisPanel* chart = ParentChart()) {
    for (TChartSeries* s : chart->SeriesList()) {
      auto* other = dynamic_cast<TCustomSeries*>(s);
      if (other && other != this && other->IsClassOf(*this)) {
        other->stacked_ = Value;
        other->stack_.Valid = false;
      }
    }
  }
  stack_.Valid = false;
  RedrawChart();
}

void TCustomSeries::Assign(const TPersistent& Source) {
  if (&Source == this) return;  // copied into itself: nothing changes
  RefuseAssignLoop(Source);  // before any setting of this kind is copied
  if (const auto* s = dynamic_cast<const TCustomSeries*>(&Source)) {
    clickableLine_ = s->clickableLine_;
    areaChartBrush_->Assign(*s->areaChartBrush_);
    areaColor_ = s->areaColor_;
    areaLinesPen_->Assign(*s->areaLinesPen_);
    colorEachLine_ = s->colorEachLine_;
    dark3D_ = s->dark3D_;
    drawArea_ = s->drawArea_;
    showsLine_ = s->showsLine_;
    invertedStairs_ = s->invertedStairs_;
    lineHeight_ = s->lineHeight_;
    pointer_->Assign(*s->pointer_);
    // A plain field copy, which does not pass the mode on to sibling series as SetStacked does.
    stacked_ = s->stacked_;
    stairs_ = s->stairs_;
    outLine_->Assign(*s->outLine_);
    shadow_->Assign(*s->shadow_);
    // Goes through the virtual pair, so a derived class that overrides transparency takes part in
    // the copy.
    SetTransparency(s->GetTransparency());
    gradient_->Assign(*s->gradient_);
  }
  // Runs for a source of another kind too; such a source only skips the block above.
  TChartSeries::Assign(Source);
}

void TCustomSeries::SetParentChart(TCustomAxisPanel* Value) {
  TChartSeries::SetParentChart(Value);
  pointer_->SetOwnerPanel(Value);
}

void TCustomSeries::NotifyLinkedSeries(TLinkedSeriesChange Kind, int Index) {
  // Dropped before the base call, so that code reached from the notification cannot read sums
  // built from the old points.
  stack_.Valid = false;
  TChartSeries::NotifyLinkedSeries(Kind, Index);
}

// ---------------------------------------------------------------- depth slot

void TCustomSeries::CalcZOrder() {
  // A stacked series shares the slot of the first active series of its
  // family; the first one takes a slot of its own.
  if (stacked_ != cssNone && ZOrder() == -1) {
    if (TCustomAxisPanel* chart = ParentChart()) {
      for (TChartSeries* s : chart->SeriesList()) {
        // Only series earlier in the list can lend their slot. The first active one of the family
        // finds none and falls through to the base.
        if (s == this) break;
        if (s->Active() && SameClass(*s)) {
          SetAutoZOrder(s->EffectiveZOrder());
          return;
        }
      }
    }
  }
  TChartSeries::CalcZOrder();
}

// ---------------------------------------------------------------- stacking

const TCustomSeries::TStackCache& TCustomSeries::Stack() const {
  if (stack_.Valid && static_cast<int>(stack_.Below.size()) == Count()) return stack_;
  const int n = Count();
  stack_.Below.assign(static_cast<std::size_t>(n), 0.0);
  stack_.Total.assign(static_cast<std::size_t>(n), 0.0);
  const TCustomAxisPanel* chart = ParentChart();
  if (chart) {
    bool before = true;
    for (const TChartSeries* s : chart->SeriesList()) {
      // Cleared before this series' own terms are added, so its value counts in Total but not in
      // Below.
      if (s == this) before = false;
      if (!s->Active() || !SameClass(*s)) continue;
      // A shorter series adds only to the points it has; a longer one is cut to this series'
      // length.
      const int m = std::min(n, s->Count());
      for (int i = 0; i < m; ++i) {
        const bool positive = MainValues().Value(i) >= 0;
        const double term = s->GetStackingValue(i);
        // Positive and negative values pile up separately. If three series hold 5, -3 and 4 at a
        // point and stack those values, the third gets Below 5 and Total 9, the second Below 0 and
        // Total -3. The negated tests also skip zero and NaN terms.
        if (positive ? !(term > 0) : !(term < 0)) continue;
        stack_.Total[static_cast<std::size_t>(i)] += term;
        if (before) stack_.Below[static_cast<std::size_t>(i)] += term;
      }
    }
  }
  stack_.Valid = true;
  return stack_;
}

double TCustomSeries::StackSum(int Index, bool All) const {
  if (Index < 0 || Index >= Count()) return 0;
  // The cached and the fresh path must follow the same rules for sign, class and activity, or a
  // series would be drawn at one place and hit-tested at another.
  if (stackCacheOpen_) {
    const TStackCache& c = Stack();
    return (All ? c.Total : c.Below)[static_cast<std::size_t>(Index)];
  }
  // Outside a drawing the other series may change at any time: summed
  // afresh.
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return 0;
  const bool positive = MainValues().Value(Index) >= 0;
  double sum = 0;
  for (const TChartSeries* s : chart->SeriesList()) {
    // Stopping here leaves this series' own value out; callers add it themselves.
    if (!All && s == this) break;
    if (!s->Active() || !SameClass(*s) || s->Count() <= Index) continue;
    const double term = s->GetStackingValue(Index);
    if (positive ? term > 0 : term < 0) sum += term;
  }
  return sum;
}

void TCustomSeries::PrepareToDraw() {
  TCustomLineSeries::PrepareToDraw();
  // From here to the end of the drawing nothing changes the points, so the
  // sums are built once.
  stack_.Valid = false;
  stackCacheOpen_ = true;
}

void TCustomSeries::CloseStackCache() {
  stackCacheOpen_ = false;
  stack_.Valid = false;
}

void TCustomSeries::DoAfterDrawValues() {
  // Closed before the base call, so anything the base runs after the drawing already gets fresh
  // sums.
  CloseStackCache();
  TCustomLineSeries::DoAfterDrawValues();
}

double TCustomSeries::PlottedValue(int Index) const {
  const double v = MainValues().Value(Index);
  switch (stacked_) {
    case cssStack: return StackSum(Index, false) + v;
    case cssStack100: {
      const double t = StackSum(Index, true);
      // With 5 below, a value of 3 and a total of 10 the point lies at (5 + 3) * 100 / 10 = 80. A
      // zero total has no percentage; the NaN returned for it is recognised by PlottedPixel.
      return t == 0 ? std::nan("") : (StackSum(Index, false) + v) * 100 / t;
    }
    default: return v;
  }
}

int TCustomSeries::PlottedPixel(double Value) const {
  const TChartAxis* axis = ValueAxis();
  if (!axis || !ParentChart()) return 0;
  switch (stacked_) {
    // Pixels grow downwards, so the smaller one wins: with the axis end at 400, a value that maps
    // to 430 is held at 400.
    case cssStack: return std::min(axis->EndPixel(), CalcYPos(Value));
    case cssStack100: return std::isnan(Value) ? axis->EndPixel() : CalcYPos(Value);
    default: return CalcYPos(Value);
  }
}

// Takes any Value, not just the point's own: YScreenPos passes the point's value for the upper
// edge, GetOriginPos passes 0 for the edge it stands on.
int TCustomSeries::StackedPixel(int Index, double Value) const {
  if (stacked_ == cssStack100) {
    const double t = StackSum(Index, true);
    return PlottedPixel(t == 0 ? std::nan("") : (StackSum(Index, false) + Value) * 100 / t);
  }
  return PlottedPixel(StackSum(Index, false) + Value);
}

int TCustomSeries::YScreenPos(int ValueIndex) const {
  if (stacked_ == cssStack || stacked_ == cssStack100) return StackedPixel(ValueIndex, MainValues().Value(ValueIndex));
  return TChartSeries::YScreenPos(ValueIndex);
}

int TCustomSeries::GetOriginPos(int ValueIndex) const {
  if (stacked_ == cssStack || stacked_ == cssStack100) return StackedPixel(ValueIndex, 0);
  const TChartAxis* axis = ValueAxis();
  if (!axis) return 0;
  // Without stacking the origin is the end of the axis where its minimum lies, which an inverted
  // axis has at its start pixel.
  return axis->Inverted() ? axis->StartPixel() : axis->EndPixel();
}

double TCustomSeries::GetMaxY() const {
  // The scale is fixed at 0 to 100. Negative points fit too, because sum and total share their
  // sign: -2 out of -8 plots at 25.
  if (stacked_ == cssStack100) return 100;
  double result = TChartSeries::GetMaxY();
  // The raw maximum from the base is only a starting point; two stacked series of 5 and 4 need an
  // axis that reaches 9.
  if (stacked_ == cssStack)
    for (int i = 0; i < Count(); ++i) result = std::max(result, StackSum(i, false) + MainValues().Value(i));
  return result;
}

double TCustomSeries::GetMinY() const {
  if (stacked_ == cssStack100) return 0;
  double result = TChartSeries::GetMinY();
  if (stacked_ == cssStack)
    for (int i = 0; i < Count(); ++i) result = std::min(result, StackSum(i, false) + MainValues().Value(i));
  return result;
}

int TCustomSeries::InterpolateValuePixel(int N, int Current, double V) const {
  const double x0 = XValues().Value(N), x1 = XValues().Value(Current);
  // Two points at the same horizontal value would divide by zero below; the position of point N is
  // used instead.
  if (x1 == x0) return YScreenPos(N);
  const double y0 = PlottedValue(N), y1 = PlottedValue(Current);
  const double t = (V - x0) / (x1 - x0);
  const TChartAxis* axis = ValueAxis();
  double value;
  // Logarithms only where both values have one; else a straight line.
  if (axis && axis->Logarithmic() && y0 > 0 && y1 > 0)
    value = std::exp(std::log(y0) + (std::log(y1) - std::log(y0)) * t);
  else
    value = y0 + t * (y1 - y0);
  // Halfway between 10 and 1000, a logarithmic axis gives 100 and a linear one 505. A NaN end
  // value fails the tests for logarithms, stays NaN through the straight line, and is resolved by
  // PlottedPixel.
  return PlottedPixel(value);
}

// ---------------------------------------------------------------- margins

namespace {

// The pointer's margins come first; the line and outline widths then only raise a side that is
// still smaller, so they are not added on top.
void CalcMargins(const TCustomSeries& S, bool WithMarks, bool Horizontal, int& A, int& B) {
  if (Horizontal) S.Pointer().AddHorizMargins(A, B);
  else S.Pointer().AddVertMargins(A, B);
  if (S.ShowsLine()) {
    if (S.Stairs()) {
      const int w = S.LinePen().Width();
      A = std::max(A, w);
      B = std::max(B, w);
    }
    if (S.OutLine().Visible()) {
      const int w = S.OutLine().Width();
      A = std::max(A, w);
      B = std::max(B, w);
    }
  }
  // The larger of the other margin and the mark distance; A's own earlier
  // value is not kept.
  if (WithMarks && S.Marks().Visible()) A = std::max(B, S.GetMarkDistance());
}

}  // namespace

void TCustomSeries::ExtraHorizMargins(int& Left, int& Right) const {
  TCustomLineSeries::ExtraHorizMargins(Left, Right);
  CalcMargins(*this, false, true, Left, Right);
}

void TCustomSeries::ExtraVertMargins(int& Top, int& Bottom) const {
  TCustomLineSeries::ExtraVertMargins(Top, Bottom);
  CalcMargins(*this, true, false, Top, Bottom);
  const TCustomAxisPanel* chart = ParentChart();
  if (lineHeight_ > 0 && !drawArea_ && chart && chart->View3D()) Bottom = std::max(Bottom, lineHeight_);
}

int TCustomSeries::GetMarkDistance() const {
  const TMarksCallout& callout = Marks().Callout();
  return Plus(callout.Length(), callout.Distance());
}

void TCustomSeries::DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) {
  Marks().SetZPosition(StartZ());
  // The length has to be applied before the base draws, since it changes the position the base is
  // given. Position may be null.
  if (Position) Marks().Callout().ApplyLength(*Position);
  TCustomLineSeries::DrawPointMark(ValueIndex, Text, Position);
}

// ---------------------------------------------------------------- pointers

TSeriesPointerStyle TCustomSeries::PointerStyleOf(int ValueIndex) {
  return OnGetPointerStyle ? OnGetPointerStyle(this, ValueIndex) : pointer_->Style();
}

void TCustomSeries::DrawPointerAt(int X, int Y, int ValueIndex, TColor Colour) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Line segments still waiting in the run must reach the canvas before the pointer, which would
  // otherwise end up beneath them, and before the canvas pen and brush are changed.
  FlushLineRun();
  pointer_->ApplyToCanvas(chart->Canvas(), Colour);
  pointer_->DrawStyleAt(X, Y, PointerStyleOf(ValueIndex), Colour);
}

bool TCustomSeries::PointerContains(int ValueIndex, int X, int Y) const {
  // Called before style and size are read, so an override can set the pointer up for this point.
  PreparePointer(ValueIndex);
  const TSeriesPointerStyle style =
      OnGetPointerStyle ? OnGetPointerStyle(const_cast<TCustomSeries*>(this), ValueIndex) : pointer_->Style();
  if (style == psNothing) return false;
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(X) - XScreenPos(ValueIndex));
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(Y) - YScreenPos(ValueIndex));
  // The bounds are strict: a size of 4 accepts offsets from -3 to 3. The differences are taken in
  // 64 bits, so extreme coordinates do not overflow.
  return dx < pointer_->HorizSize() && dy < pointer_->VertSize();
}

// ---------------------------------------------------------------- colours and pens

TColor TCustomSeries::AreaColorOf(TColor Colour) const {
  return ColorEachPoint() || areaColor_ == clDefault ? Colour : areaColor_;
}

// In 3D the brush fills the band and the pen keeps its own colour; in 2D the brush is cleared and
// the pen takes Colour.
void TCustomSeries::PrepareLinePen(TCanvas3D& Canvas, TColor Colour) {
  if (Canvas.GetMonochrome()) Colour = clWhite;
  const TCustomAxisPanel* chart = ParentChart();
  if (chart && chart->View3D()) {
    // A missing bitmap falls back to the plain style and colour, even when the brush reports an
    // image.
    if (auto image = Brush().HasImageGraphic() ? Brush().ImageBitmap() : nullptr) {
      Canvas.Brush().SetBitmap(std::move(image));
    } else {
      Canvas.Brush().SetStyle(LineBrush());
      Canvas.Brush().SetColor(Colour);
    }
    Canvas.ApplyPen(LinePen());
  } else {
    Canvas.Brush().SetStyle(bsClear);
    Canvas.ApplyPenColor(LinePen(), Colour);
  }
}

TBrushStyle TCustomSeries::PatternForIndex(int N) {
  static constexpr TBrushStyle kPatterns[6] = {bsHorizontal, bsVertical, bsFDiagonal,
                                               bsBDiagonal,  bsCross,    bsDiagCross};
  const int k = N % 6;
  // The remainder keeps the sign of N in C++: -1 gives -1, which becomes 5 and selects
  // bsDiagCross, while 7 gives 1 and bsVertical.
  return kPatterns[k < 0 ? k + 6 : k];
}

// ---------------------------------------------------------------- legend

void TCustomSeries::DrawLegendPointer(TSeriesPointer& Pointer, TColor Colour, const TRect& R, bool WithLine) {
  TCustomDezPanel* panel = Pointer.ParentPanel();
  if (!panel) return;
  TCanvas3D& canvas = panel->Canvas();
  Pointer.ApplyToCanvas(canvas, Colour);
  if (const auto* chart = dynamic_cast<const TCustomAxisPanel*>(panel)) {
    // A legend symbol pen set on the chart replaces the pointer's pen, and its visibility
    // overrides the caller's WithLine.
    if (const TChartPen* pen = chart->LegendSymbolPen()) {
      canvas.ApplyPen(*pen);
      WithLine = pen->Visible();
    }
  }
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  // A symbol 30 wide allows 10 beside a line, leaving the line visible, and 16 without one. The
  // pointer's own size then caps it, so small pointers are not enlarged.
  int hs = WithLine ? w / 3 : w / 2 + 1;
  int vs = WithLine ? h / 3 : h / 2 + 1;
  hs = std::min(hs, Pointer.HorizSize());
  vs = std::min(vs, Pointer.VertSize());
  Pointer.DrawPointer(canvas, false, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, hs, vs, Colour, Pointer.Style());
}

void TCustomSeries::DrawLegendLine(TColor Colour, const TRect& R, bool AsRectangle) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  // With a legend symbol pen the canvas keeps the pen and brush it already has.
  if (!chart->LegendSymbolPen()) PrepareLinePen(canvas, Colour);
  if (AsRectangle) canvas.DrawRectangle(R);
  else canvas.HorizontalLine(R.Left, R.Right, (R.Top + R.Bottom) / 2);
}

void TCustomSeries::PaintLegendShape(int ValueIndex, const TRect& Rect) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Index -1 stands for the series as a whole; other indexes take the colour of their legend item.
  const TColor c = ValueIndex == -1 ? SeriesColor() : LegendItemColor(ValueIndex);
  if (pointer_->Visible()) {
    // The line goes first so that the pointer covers its middle.
    if (showsLine_) DrawLegendLine(c, Rect, false);
    DrawLegendPointer(*pointer_, c, Rect, LinePen().Visible());
  } else if (!showsLine_ || drawArea_) {
    TCustomLineSeries::PaintLegendShape(ValueIndex, Rect);
  } else {
    // A rectangle in 3D matches the band drawn there; in 2D a centre line is enough.
    DrawLegendLine(c, Rect, chart->View3D());
  }
}

}  // namespace plotvane
