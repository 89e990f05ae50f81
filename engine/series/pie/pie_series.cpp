/*
 * Draws values as slices of a disc and can merge small ones into one added point. PrepareToDraw
 * removes the last added point, sorts, renumbers X and groups again; DoBeforeDrawValues picks the
 * chart rectangle or a grid cell and sizes the disc; DrawVisibleValues fills sliceAngles_ and
 * draws. Marks and hit tests read those angles afterwards, so they describe the last drawing. X
 * doubles as a tag: -1 for a grouped slice, OtherSliceX for the added point. otherPoint_ is that
 * point's index and must follow insertions, deletions and swaps.
 */
#include "engine/series/pie/pie_series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "canvas/DezConst.h"
#include "canvas/colors.h"
#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/legend/chart_legend.h"
#include "engine/panel/hit_test.h"
#include "engine/panel/index_sort.h"
#include "engine/series/series_marks.h"
#include "platform/base/rounding.h"

namespace plotvane {

namespace {
int Sum(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }
}  // namespace

// ---------------------------------------------------------------- slice lists

int TSliceValueList::Value(int Index) const {
  // A slice without an entry reads as 0. Where an explicit 0 differs from no setting, as in
  // SliceEndDepth, HasEntry has to be asked.
  if (!HasEntry(Index)) return 0;
  return *items_[static_cast<std::size_t>(Index)];
}

bool TSliceValueList::HasEntry(int Index) const {
  return Index >= 0 && Index < Count() && items_[static_cast<std::size_t>(Index)].has_value();
}

void TSliceValueList::SetValue(int Index, int Value) {
  if (Index < 0 || Index >= MaxEntries) return;
  const auto i = static_cast<std::size_t>(Index);
  // Entries skipped over stay empty: setting index 5 in an empty list makes six entries, of which
  // 0 to 4 hold nothing.
  if (i >= items_.size()) items_.resize(i + 1);
  // An empty entry is not equal to 0, so storing 0 in one still records it.
  if (items_[i] == Value) return;
  items_[i] = Value;
  if (owner_) owner_->RedrawChart();
}

void TSliceValueList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  // Later entries move down by one, as the points behind a deleted point do.
  items_.erase(items_.begin() + Index);
}

void TSliceValueList::Exchange(int Index1, int Index2, int Count) {
  // An empty list stays empty: padding it here would make sliceDepth_.Count() positive and switch
  // DrawVisibleValues to its raised-slice path.
  if (items_.empty() || Index1 < 0 || Index2 < 0) return;
  // The list is padded so that both positions exist: Count 4 with indexes 1 and 6 needs 7 entries.
  const int need = std::min(std::max({Count, Index1 + 1, Index2 + 1}), MaxEntries);
  if (Index1 >= need || Index2 >= need) return;
  if (static_cast<int>(items_.size()) < need) items_.resize(static_cast<std::size_t>(need));
  std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
}

// ---------------------------------------------------------------- shadow

TPieShadow::TPieShadow(TNotifyEvent ChangeHandler) : TDezShadow(std::move(ChangeHandler)) {
  // The handler is set aside while the default colour goes in, so building the shadow does not ask
  // its owner for a redraw.
  TNotifyEvent handler = std::exchange(this->ChangeHandler(), TNotifyEvent{});
  SetColor(DefaultColor);
  SetFactoryColor(DefaultColor);
  this->ChangeHandler() = std::move(handler);
}

// ---------------------------------------------------------------- other slice

TPieOtherSlice::TPieOtherSlice(TPieSeries* Owner) : owner_(Owner) {}

TPieOtherSlice::~TPieOtherSlice() = default;

void TPieOtherSlice::Changed() {
  if (owner_) owner_->RedrawChart();
}

void TPieOtherSlice::SetColor(TColor Value) {
  if (color_ == Value) return;
  color_ = Value;
  Changed();
}

void TPieOtherSlice::SetStyle(TPieOtherStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Changed();
}

// The default caption is looked up at each call and not stored, so text_ stays empty until someone
// sets it.
std::string TPieOtherSlice::Text() const { return text_.empty() ? DezMsg(DezMessage::PieOther) : text_; }

void TPieOtherSlice::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  Changed();
}

void TPieOtherSlice::SetValue(double Value) {
  if (value_ == Value) return;
  value_ = Value;
  Changed();
}

TChartLegend& TPieOtherSlice::Legend() {
  if (!legend_) {
    // The pie may not be in a chart yet; ChartChanged hands the panel over when it joins one.
    TCustomAxisPanel* chart = owner_ ? owner_->ParentChart() : nullptr;
    legend_ = std::make_unique<TChartLegend>(chart);
    // The legend is made on first request, so it starts hidden: merely asking for it must not show
    // it.
    legend_->SetVisible(false);
    legend_->SetLegendStyle(lsValues);
    legend_->SetValuesSeries(owner_);
  }
  return *legend_;
}

void TPieOtherSlice::SetLegend(const TChartLegend* Value) {
  // Null drops the legend; a later Legend() call builds a fresh hidden one.
  if (!Value) {
    legend_.reset();
    return;
  }
  Legend().Assign(*Value);
  // Assign may have brought the source's series along, so the legend is pointed back at this pie.
  legend_->SetValuesSeries(owner_);
}

void TPieOtherSlice::ChartChanged() {
  if (legend_ && owner_ && !owner_->HasState(csDestroying)) legend_->SetOwnerPanel(owner_->ParentChart());
}

void TPieOtherSlice::Assign(const TPersistent& Source) {
  const auto* s = dynamic_cast<const TPieOtherSlice*>(&Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  // The fields are set directly and Changed is called once at the end, instead of once per
  // property.
  color_ = s->color_;
  // A source that has no legend passes null here, which removes this slice's legend too.
  SetLegend(s->legend_.get());
  style_ = s->style_;
  text_ = s->text_;
  value_ = s->value_;
  Changed();
}

// ---------------------------------------------------------------- construction

TPieSeries::TPieSeries(TComponent* Owner) : TCircledSeries(Owner) {
  otherSlice_ = std::make_unique<TPieOtherSlice>(this);
  shadow_ = std::make_unique<TPieShadow>([this](TObject*) { RedrawChart(); });
  XValues().SetName({});
  YValues().SetName(DezMsg(DezMessage::ValuesPie));
  Marks().SetVisible(true);
  Marks().Callout().SetLength(TMarksCallout::DefaultLength);
  SetColorEachPoint(true);
  SetHasXValuesOption(false);
  // Start is white and the end colour is left open: DrawValue and PaintLegendShape set it to the
  // colour of the slice at hand.
  Gradient().SetStartColor(clWhite);
  Gradient().SetDirection(gdRadial);
}

TPieSeries::~TPieSeries() {
  // The legend of the other slice refers to this series.
  otherSlice_.reset();
}

void TPieSeries::Assign(const TPersistent& Source) {
  if (&Source == this) return;  // copied into itself: nothing changes
  RefuseAssignLoop(Source);  // before any setting of this kind is copied
  if (const auto* s = dynamic_cast<const TPieSeries*>(&Source)) {
    angleSize_ = s->angleSize_;
    autoMarkPosition_ = s->autoMarkPosition_;
    dark3D_ = s->dark3D_;
    darkPen_ = s->darkPen_;
    explodeBiggest_ = s->explodeBiggest_;
    usePatterns_ = s->usePatterns_;
    otherSlice_->Assign(*s->otherSlice_);
    shadow_->Assign(*s->shadow_);
  }
  TCircledSeries::Assign(Source);
  // Copying the points empties the lists first, slice settings with them:
  // the source's settings go in once the points are there.
  if (const auto* s = dynamic_cast<const TPieSeries*>(&Source)) {
    sliceExplode_.Assign(s->sliceExplode_);
    sliceDepth_.Assign(s->sliceDepth_);
    // The copied points hold the source's other slice: it is this pie's to
    // remove at its next drawing.
    otherPoint_ = s->otherPoint_ < Count() ? s->otherPoint_ : -1;
  }
  // Set again because the base Assign may have copied a different setting, for instance from
  // another kind of series.
  SetColorEachPoint(true);
}

void TPieSeries::SetParentChart(TCustomAxisPanel* Value) {
  TCircledSeries::SetParentChart(Value);
  // Called after the base class, since ChartChanged reads the new ParentChart.
  otherSlice_->ChartChanged();
}

void TPieSeries::SetExplodeBiggest(int Value) {
  explodeBiggest_ = Value;
  // Applied here even for 0, which takes the explosion off the biggest slice; DrawVisibleValues
  // applies positive values only.
  ApplyExplodeBiggest();
  RedrawChart();
}

void TPieSeries::ApplyPreferred3DView() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TView3DOptions& o = chart->View3DOptions();
  // TakeChart3DView calls this after the chart's earlier view has been saved, so these settings
  // may overwrite it.
  o.SetOrthogonal(false);
  o.SetRotation(360);
  o.SetElevation(315);
  o.SetPerspective(0);
  o.SetTilt(0);
}

void TPieSeries::ApplyPie3DDefaults() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Unlike ApplyPreferred3DView, this leaves perspective and tilt as they are.
  TView3DOptions& o = chart->View3DOptions();
  o.SetOrthogonal(false);
  o.SetRotation(0);
  o.SetElevation(305);
}

void TPieSeries::SetChartView3D(bool Value) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart) chart->SetView3D(Value);
  ApplyPie3DDefaults();
  // Circled is the opposite of the chart's 3D state, read back after setting it; without a chart
  // the pie becomes circled.
  SetCircled(!(chart && chart->View3D()));
}

// ---------------------------------------------------------------- points

bool TPieSeries::IsGroupedSlice(int Index) const {
  // The -1 is written by GroupSmallSlices and lasts until PrepareToDraw renumbers X.
  return Index >= 0 && Index < Count() && XValues().Value(Index) == -1;
}

int TPieSeries::AddXY(double X, double Y, const std::string& Label, TColor Colour) {
  const int index = TCircledSeries::AddXY(X, Y, Label, Colour);
  // A point inserted at or before the added one pushes it up: with otherPoint_ 5 and a new index 2
  // it becomes 6. A negative index means nothing was added.
  if (index >= 0 && otherPoint_ >= 0 && index <= otherPoint_) ++otherPoint_;
  return index;
}

int TPieSeries::AddValuesFrom(const TChartSeries& Source, int Index) {
  const int index = TCircledSeries::AddValuesFrom(Source, Index);
  if (index >= 0 && otherPoint_ >= 0 && index <= otherPoint_) ++otherPoint_;
  return index;
}

void TPieSeries::DeletePoint(int Index) {
  TCircledSeries::DeletePoint(Index);
  // The per-slice settings close up with the points, or each later slice would take its
  // neighbour's.
  sliceExplode_.Delete(Index);
  sliceDepth_.Delete(Index);
  if (Index == otherPoint_)
    otherPoint_ = -1;
  else if (Index < otherPoint_)
    --otherPoint_;
}

void TPieSeries::DeletePoints(int Start, int Quantity, bool RemoveGap) {
  TCircledSeries::DeletePoints(Start, Quantity, RemoveGap);
  // A range that starts behind the added point does not move it; this also covers -1, when there
  // is none.
  if (otherPoint_ < Start) return;
  // Summed in 64 bits, so a huge Quantity cannot overflow. Deleting 3 points from 2 on moves an
  // added point from 7 to 4; one at index 4 lies inside the range and is forgotten.
  const std::int64_t end = static_cast<std::int64_t>(Start) + Quantity;
  otherPoint_ = otherPoint_ < end ? -1 : static_cast<int>(otherPoint_ - Quantity);
}

void TPieSeries::SwapPoints(int Index1, int Index2) {
  TCircledSeries::SwapPoints(Index1, Index2);
  // Settings and otherPoint_ travel with the points, so an exploded slice stays exploded after a
  // swap.
  sliceExplode_.Exchange(Index1, Index2, Count());
  sliceDepth_.Exchange(Index1, Index2, Count());
  if (otherPoint_ == Index1)
    otherPoint_ = Index2;
  else if (otherPoint_ == Index2)
    otherPoint_ = Index1;
}

void TPieSeries::EmptyLists() {
  TCircledSeries::EmptyLists();
  sliceExplode_.Clear();
  sliceDepth_.Clear();
  otherPoint_ = -1;
}

void TPieSeries::RemoveOtherSlicePoint() {
  const int index = otherPoint_;
  otherPoint_ = -1;
  // Only the point this pie added, and only while it still is one.
  if (index < 0 || index >= Count() || XValues().Value(index) != OtherSliceX) return;
  // The base version is called directly because otherPoint_ is already cleared; the two lists then
  // have to be trimmed by hand.
  TCircledSeries::DeletePoint(index);
  sliceExplode_.Delete(index);
  sliceDepth_.Delete(index);
}

void TPieSeries::GroupSmallSlices() {
  TChartValueList& x = XValues();
  TChartValueList& y = YValues();
  const double total = y.TotalAbs();
  // Written as a negated test so that a NaN total stops here as well.
  if (otherSlice_->Style() == poNone || !(total > 0)) return;
  const double limit = otherSlice_->Value();
  double sum = 0;
  bool grouped = false;
  for (int i = 0; i < Count(); ++i) {
    const double a = std::fabs(y.Value(i));
    // The limit is a percentage or a plain value. With 60, 30, 6 and 4 and a limit of 8 percent,
    // the last two get X -1 and an added point of 10 stands for them.
    const double v = otherSlice_->Style() == poBelowPercent ? a * 100 / total : a;
    if (v < limit) {
      x.SetValue(i, -1);
      sum += a;
      grouped = true;
    }
  }
  if (!grouped) return;
  const int index = TCircledSeries::AddXY(OtherSliceX, sum, otherSlice_->Text(), otherSlice_->Color());
  if (index < 0) return;
  otherPoint_ = index;
  // The grouped values and the added point both count in the total. Taking sum off again brings
  // 110 back to 100 in that example, so the slices still fill the full angle.
  y.SetTotalAbs(y.TotalAbs() - sum);
}

void TPieSeries::PrepareToDraw() {
  TCircledSeries::PrepareToDraw();
  // The other slice goes first, so that sorting does not move it away from
  // where this pie knows it; the real points end in the same order.
  RemoveOtherSlicePoint();
  if (YValues().Order() != loNone) YValues().Sort();
  // Must come after sorting and before grouping: it replaces the -1 tags of the last drawing, so a
  // value that is no longer small becomes a slice again.
  XValues().FillSequence();
  GroupSmallSlices();
}

void TPieSeries::SaveValuesToStream(TStream& Stream) const {
  // The added point is derived from the others, so it is left out of the stream; the next
  // PrepareToDraw builds it again.
  const_cast<TPieSeries*>(this)->RemoveOtherSlicePoint();
  TCircledSeries::SaveValuesToStream(Stream);
}

void TPieSeries::SortValuesByOrder() {
  XValues().SetOrder(loAscending);
  RedrawChart();
}

void TPieSeries::CalcVisibleRange() {
  if (Count() == 0) {
    SetVisibleRange(-1, -1);
    return;
  }
  // With grouping on, paging is ignored: the added point stands for values from the whole series.
  if (otherSlice_->Style() != poNone) {
    SetVisibleRange(0, Count() - 1);
    return;
  }
  int first, last;
  CalcPageRange(first, last);
  // A page that yields no usable range falls back to all points.
  if (first < 0 || last < first) {
    first = 0;
    last = Count() - 1;
  }
  SetVisibleRange(first, last);
}

void TPieSeries::CalcZOrder() {
  TCircledSeries::CalcZOrder();
  // A pie has no depth slot of its own.
  SetAutoZOrder(-1);
}

// These four report the axis limits and not the points' values, or 0 when there is no axis.
double TPieSeries::GetMaxX() const { return HorizAxisObject() ? HorizAxisObject()->Maximum() : 0; }
double TPieSeries::GetMaxY() const { return VertAxisObject() ? VertAxisObject()->Maximum() : 0; }
double TPieSeries::GetMinX() const { return HorizAxisObject() ? HorizAxisObject()->Minimum() : 0; }
double TPieSeries::GetMinY() const { return VertAxisObject() ? VertAxisObject()->Minimum() : 0; }

int TPieSeries::XScreenPos(int ValueIndex) const {
  // OtherSliceX is a tag and not a position, so it is not sent through the axis.
  if (XValues().Value(ValueIndex) == OtherSliceX) return 0;
  return TCircledSeries::XScreenPos(ValueIndex);
}

// ---------------------------------------------------------------- several pies

int TPieSeries::PieSeriesCount() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return 0;
  int n = 0;
  for (const TChartSeries* s : chart->SeriesList())
    if (s->Active() && SameClass(*s)) ++n;
  return n;
}

void TPieSeries::SplitChartRectForPie() {
  TCustomAxisPanel* chart = ParentChart();
  const int n = PieSeriesCount();
  // Counts the active pies of the same class ahead of this one, which gives its cell number.
  int k = 0;
  for (const TChartSeries* s : chart->SeriesList()) {
    if (s == this) break;
    if (s->Active() && SameClass(*s)) ++k;
  }
  // Columns are the rounded root and rows the rounded root plus a half. Two pies give 1 by 2,
  // three give 2 by 2 and five give 2 columns by 3 rows.
  const double root = std::sqrt(static_cast<double>(n));
  const int columns = std::max(1, Round(root));
  const int rows = std::max(1, Round(root + 0.5));
  // Cells are cut from the rectangle that DoBeforeDrawValues has just saved, which must therefore
  // be set first. With three pies in 500 by 400, the third has k = 2 and lands in column 0, row 1,
  // at 0,200.
  const TRect& r = savedChartRect_;
  const std::int64_t cellW = (static_cast<std::int64_t>(r.Right) - r.Left) / columns;
  const std::int64_t cellH = (static_cast<std::int64_t>(r.Bottom) - r.Top) / rows;
  const std::int64_t left = r.Left + cellW * (k % columns);
  const std::int64_t top = r.Top + cellH * (k / columns);
  const TRect cell{ClampToInt(left), ClampToInt(top), ClampToInt(left + cellW), ClampToInt(top + cellH)};
  chart->SetChartRect(chart->View3D() ? chart->Canvas().ProjectRect(cell, 0) : cell);
}

void TPieSeries::DoBeforeDrawValues() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart) {
    // Saved even when nothing is split, because DoAfterDrawValues puts it back in either case.
    savedChartRect_ = chart->ChartRect();
    if (multiPie_ == mpAutomatic && PieSeriesCount() >= 2) SplitChartRectForPie();
  }
  // The base class reads the chart rectangle to size the disc, so the split has to be in place by
  // now.
  TCircledSeries::DoBeforeDrawValues();
}

void TPieSeries::DoAfterDrawValues() {
  if (TCustomAxisPanel* chart = ParentChart()) chart->SetChartRect(savedChartRect_);
  TCircledSeries::DoAfterDrawValues();
}

// ---------------------------------------------------------------- angles

void TPieSeries::CalcSliceAngles() {
  const double full = angleSize_ * M_PI / 180.0;
  const int first = FirstVisibleIndex(), last = LastVisibleIndex();
  const bool anyVisible = first >= 0 && last >= first && last < Count();
  const TChartValueList& y = YValues();
  double total = 0;
  // With grouping on, the corrected total of all points is used. Otherwise only the visible page
  // counts, so each page fills the whole angle.
  if (otherSlice_->Style() != poNone || !anyVisible) {
    total = y.TotalAbs();
  } else {
    for (int i = first; i <= last; ++i) total += std::fabs(y.Value(i));
  }
  // Both lists cover all points; those outside the visible range keep zero angles and stay marked
  // as not drawn, which SliceAt checks.
  sliceAngles_.assign(static_cast<std::size_t>(Count()), TSliceAngle{});
  sliceDrawn_.assign(static_cast<std::size_t>(Count()), 0);
  if (!anyVisible) return;
  const double step = total != 0 ? full / total : 0;
  double sum = 0;
  double previousEnd = 0;
  for (int i = first; i <= last; ++i) {
    TSliceAngle& a = sliceAngles_[static_cast<std::size_t>(i)];
    a.Start = i == first ? 0 : previousEnd;
    // When all values are 0 the first slice gets the full angle, and the later ones start and end
    // there.
    if (total == 0) {
      a.End = full;
    } else {
      // A grouped slice adds nothing, so it ends where it starts; its share is in the added point.
      if (!IsGroupedSlice(i)) sum += std::fabs(y.Value(i));
      // An exact match ends on the full angle and avoids a rounding gap. Values 1, 1 and 2 over
      // 360 degrees end at pi/2, pi and 2 pi, with middles pi/4, 3 pi/4 and 3 pi/2.
      a.End = sum == total ? full : sum * step;
      if (a.End - a.Start > full) a.End = a.Start + full;
    }
    a.Middle = (a.Start + a.End) * 0.5;
    previousEnd = a.End;
    sliceDrawn_[static_cast<std::size_t>(i)] = 1;
  }
}

void TPieSeries::ApplyExplodeBiggest() {
  const int count = Count();
  if (count == 0) return;
  int first = 0, last = count - 1;
  const TCustomAxisPanel* chart = ParentChart();
  // With paging, only the slices on the current page compete.
  if (chart && chart->MaxPointsPerPage() > 0) {
    first = FirstVisibleIndex();
    last = LastVisibleIndex();
    if (first < 0 || last >= count || last < first) return;
  }
  int biggest = first;
  for (int i = first + 1; i <= last; ++i)
    if (YValues().Value(i) > YValues().Value(biggest)) biggest = i;
  // SetValue returns without a redraw when nothing changes, so calling this during each drawing
  // does not keep the chart repainting. Among equal values the first one wins.
  sliceExplode_.SetValue(biggest, explodeBiggest_);
}

TPoint TPieSeries::ExplodeOffset(int Index) const {
  // Needs hasRaisedSlices_ and sliceAngles_ of the current drawing; DrawVisibleValues sets both
  // before calling this.
  if (!hasRaisedSlices_ || sliceExplode_.Value(Index) <= 0) return TPoint{0, 0};
  if (Index < 0 || Index >= static_cast<int>(sliceAngles_.size())) return TPoint{0, 0};
  const double a = sliceAngles_[static_cast<std::size_t>(Index)].Middle + RotationRad();
  const double e = sliceExplode_.Value(Index) * 0.01;
  // The entry is a percentage of the radius, taken along the slice's middle angle. An entry of 30
  // with radius 100 and angle pi/2 gives 0,30; Y points up here, so callers subtract it.
  return TPoint{Round(std::cos(a) * RadiusX() * e), Round(std::sin(a) * e * RadiusY())};
}

void TPieSeries::ExplodedRadii(int Index, int& RX, int& RY) const {
  // Entry 30 turns radius 100 into 130, so a mark moves out as far as its slice.
  const double e = sliceExplode_.Value(Index) * 0.01 + 1;
  RX = Round(RadiusX() * e);
  RY = Round(e * RadiusY());
}

int TPieSeries::SliceEndDepth(int Index) const {
  // No entry means full depth, while an entry of 0 ends at StartZ. From 0 to 80, an entry of 25
  // ends at about 20.
  if (!sliceDepth_.HasEntry(Index)) return EndZ();
  const double span = static_cast<double>(EndZ()) - StartZ();
  return PixelAt(StartZ(), sliceDepth_.Value(Index) * span * 0.01, EngineMaxDrawCoordinate());
}

double TPieSeries::SliceDrawDistance(int Index) const {
  const double full = angleSize_ * M_PI / 180.0;
  const double quarter = full * 0.25;
  double a = sliceAngles_[static_cast<std::size_t>(Index)].Middle + RotationRad();
  if (a > full) a -= full;
  // Measures how far the slice's middle lies from a quarter of the full angle, going the shorter
  // way round. In a full circle, middles pi and 7 pi/4 both give pi/2, the latter as 2 pi - 3
  // pi/2.
  if (a <= quarter) return quarter - a;
  const double r = a - quarter;
  return r <= M_PI ? r : full - r;
}

// ---------------------------------------------------------------- drawing

TBrushStyle TPieSeries::PatternForIndex(int Index) {
  static constexpr std::array<TBrushStyle, 6> patterns{bsHorizontal, bsVertical, bsFDiagonal,
                                                       bsBDiagonal,  bsCross,    bsDiagCross};
  const int i = Index % 6;
  // A negative index leaves a negative remainder: -8 gives -2, which picks pattern 2.
  return patterns[static_cast<std::size_t>(i < 0 ? -i : i)];
}

TBrushStyle TPieSeries::SliceBrushStyle(int Index) const {
  const TCustomAxisPanel* chart = ParentChart();
  // A monochrome chart paints the slices black, so patterns are what tells them apart.
  return usePatterns_ || (chart && chart->Monochrome()) ? PatternForIndex(Index) : bsSolid;
}

void TPieSeries::ApplyPiePen(int Index) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  canvas.ApplyPen(PiePen());
  // A larger darkPen_ passes a smaller number: 32 gives 223.
  if (darkPen_ > 0) canvas.ApplyPenColor(PiePen(), DarkenColor(PointColor(Index), 255 - (darkPen_ & 0xFF)));
}

void TPieSeries::DrawVisibleValues() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Comes first because it changes the explode entries that are searched next.
  if (explodeBiggest_ > 0) ApplyExplodeBiggest();
  const int first = FirstVisibleIndex(), last = std::min(LastVisibleIndex(), Count() - 1);
  int raised = -1;
  for (int i = std::max(first, 0); i <= last; ++i)
    if (sliceExplode_.Value(i) > 0 && (raised < 0 || sliceExplode_.Value(i) > sliceExplode_.Value(raised))) raised = i;
  CalcSliceAngles();
  // Must be set before ExplodeOffset is called, which returns 0,0 while it is false.
  hasRaisedSlices_ = raised >= 0 || sliceDepth_.Count() > 0;
  if (raised >= 0) {
    const TPoint d = ExplodeOffset(raised);
    // The disc shrinks to make room for the most exploded slice: an offset of 40 takes 20 off each
    // side, so a width of 200 becomes 160.
    const std::int64_t hx = std::abs(static_cast<std::int64_t>(d.X)) / 2;
    const std::int64_t hy = std::abs(static_cast<std::int64_t>(d.Y)) / 2;
    TRect r = DiscRect();
    r.Left = Sum(r.Left, hx);
    r.Right = Sum(r.Right, -hx);
    r.Top = Sum(r.Top, hy);
    r.Bottom = Sum(r.Bottom, -hy);
    SetDiscRect(r);
    AdjustDiscRect();
    CalcRadii();
  }
  // Taken after the last resizing; DrawSlice moves it on from slice to slice.
  arcStart_ = PointAtAngle(0, RadiusX(), RadiusY());
  TCanvas3D& canvas = chart->Canvas();
  // Drawn before the slices, which then cover it.
  shadow_->DrawEllipse(canvas, DiscRect(), Sum(EndZ(), -10));

  if (first >= 0 && last >= first) {
    if (!chart->View3D()) {
      // Flat slices chain their arcs from the first slice to the last.
      for (int i = first; i <= last; ++i) DrawValue(i);
    } else if (!hasRaisedSlices_) {
      TCircledSeries::DrawVisibleValues();
    } else {
      drawOrder_.clear();
      for (int i = first; i <= last; ++i) drawOrder_.push_back(i);
      std::vector<double> keys;
      keys.reserve(drawOrder_.size());
      // Slices are painted by rising distance, so those near a quarter turn, at the top of a full
      // pie, come first and nearer ones may cover them.
      for (int i : drawOrder_) keys.push_back(SliceDrawDistance(i));
      SortByIndex(
          0, static_cast<int>(drawOrder_.size()) - 1,
          [&](int a, int b) {
            const double ka = keys[static_cast<std::size_t>(a)], kb = keys[static_cast<std::size_t>(b)];
            return ka < kb ? -1 : (ka > kb ? 1 : 0);
          },
          [&](int a, int b) {
            // Keys and indexes are swapped together, because the comparison looks keys up by
            // position.
            std::swap(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
            std::swap(drawOrder_[static_cast<std::size_t>(a)], drawOrder_[static_cast<std::size_t>(b)]);
          });
      for (int i : drawOrder_) DrawValue(i);
    }
  }

  if (TChartLegend* legend = otherSlice_->LegendIfAny(); legend && legend->Visible()) {
    // While this is set, LegendItemCount and LegendItemToValueIndex list the grouped slices
    // instead of the others.
    drawingOtherLegend_ = true;
    struct TReset {
      bool& flag;
      // Cleared by a destructor, so the flag also falls back when DrawLegend throws.
      ~TReset() { flag = false; }
    } reset{drawingOtherLegend_};
    legend->DrawLegend();
  }
}

void TPieSeries::DrawValue(int ValueIndex) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart || DiscWidth() < 5 || DiscHeight() < 5 || IsGroupedSlice(ValueIndex)) return;
  if (ValueIndex < 0 || ValueIndex >= static_cast<int>(sliceAngles_.size())) return;
  TCanvas3D& canvas = chart->Canvas();
  {
    // Per-slice settings of one drawing ask for no repaint.
    TRepaintSwitch hold(*chart, false);
    Brush().SetStyle(SliceBrushStyle(ValueIndex));
    const TColor c = chart->Monochrome() ? clBlack : PointColor(ValueIndex);
    if (c == clNone) {
      // A slice without a colour is left unfilled and shows only its outline.
      canvas.Brush().SetStyle(bsClear);
    } else {
      chart->ApplyContrastBrush(c, Brush(), ResolveCircleBackColor());
      if (Gradient().Visible()) {
        // The gradient's handler is set aside, since a new end colour would otherwise report a
        // change in the middle of drawing.
        TNotifyEvent handler = std::exchange(Gradient().ChangeHandler(), TNotifyEvent{});
        Gradient().SetEndColor(c);
        Gradient().ChangeHandler() = std::move(handler);
      }
    }
  }
  ApplyPiePen(ValueIndex);
  DrawSlice(ValueIndex);
}

void TPieSeries::DrawSlice(int ValueIndex) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  const TPoint d = ExplodeOffset(ValueIndex);
  const TSliceAngle& a = sliceAngles_[static_cast<std::size_t>(ValueIndex)];
  if (chart->View3D()) {
    canvas.Pie3D(Sum(CentreX(), d.X), Sum(CentreY(), -static_cast<std::int64_t>(d.Y)), RadiusX(), RadiusY(), StartZ(),
                 SliceEndDepth(ValueIndex), a.Start + RotationRad(), a.End + RotationRad(), dark3D_, hasRaisedSlices_, 0,
                 Gradient().Visible() ? &Gradient() : nullptr);
    return;
  }
  arcEnd_ = PointAtAngle(a.End, RadiusX(), RadiusY());
  const int count = Count();
  // Equal end pixels mean a slice too thin to show or one that goes all the way round. A lone
  // point, or an angle above 1 radian, marks the second case and is drawn; a sliver is skipped.
  if (arcEnd_ != arcStart_ || count == 1 || (count > 1 && a.End - a.Start > 1)) {
    const TRect& r = DiscRect();
    const std::int64_t dx = d.X, dy = -static_cast<std::int64_t>(d.Y);
    canvas.Pie(Sum(r.Left, dx), Sum(r.Top, dy), Sum(r.Right, dx), Sum(r.Bottom, dy), Sum(arcStart_.X, dx),
               Sum(arcStart_.Y, dy), Sum(arcEnd_.X, dx), Sum(arcEnd_.Y, dy));
    // The next slice starts on the very pixel where this one ended, so rounding leaves no gaps.
    arcStart_ = arcEnd_;
  }
}

// ---------------------------------------------------------------- marks

void TPieSeries::DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) {
  if (IsGroupedSlice(ValueIndex)) return;
  if (Position && ValueIndex >= 0 && ValueIndex < static_cast<int>(sliceAngles_.size())) {
    int erx, ery;
    ExplodedRadii(ValueIndex, erx, ery);
    const double a = sliceAngles_[static_cast<std::size_t>(ValueIndex)].Middle;
    Marks().SetZPosition(SliceEndDepth(ValueIndex));
    Position->ArrowFixed = true;
    TMarksCallout& callout = Marks().Callout();
    const std::int64_t l = callout.Length(), dist = callout.Distance();
    // The callout runs outwards along the middle angle: with radius 100, distance 5 and length 20
    // it goes from 105 to 125.
    Position->ArrowTo = PointAtAngle(a, Sum(erx, l + dist), Sum(ery, l + dist));
    Position->ArrowFrom = PointAtAngle(a, Sum(erx, dist), Sum(ery, dist));
    // The mark is placed on the side away from the centre: it starts at the arrow's end in the
    // right half and stops there in the left half.
    Position->LeftTop.X =
        Position->ArrowTo.X > CentreX() ? Position->ArrowTo.X : Sum(Position->ArrowTo.X, -static_cast<std::int64_t>(Position->Width));
    Position->LeftTop.Y = Position->ArrowTo.Y > CentreY() ? Position->ArrowTo.Y
                                                          : Sum(Position->ArrowTo.Y, -static_cast<std::int64_t>(Position->Height));
    // Needs LeftTop filled in, so it comes after the normal placing.
    if (autoMarkPosition_) Marks().AntiOverlap(FirstVisibleIndex(), ValueIndex, *Position);
  }
  TCircledSeries::DrawPointMark(ValueIndex, Text, Position);
}

// ---------------------------------------------------------------- hit test

int TPieSeries::SliceAt(int X, int Y) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return -1;
  const TCanvas3D& canvas = chart->Canvas();
  const TPoint p{X, Y};
  std::array<TPoint, 32> polygon{};
  // The angles date from the last drawing and points may have changed since, so the shorter of the
  // two counts is used.
  const int n = std::min(Count(), static_cast<int>(sliceAngles_.size()));
  for (int i = 0; i < n; ++i) {
    if (!sliceDrawn_[static_cast<std::size_t>(i)]) continue;
    const TSliceAngle& a = sliceAngles_[static_cast<std::size_t>(i)];
    const TPoint d = ExplodeOffset(i);
    const auto moved = [&](TPoint q) {
      // Outline points get the slice's offset and the projection at EndZ, so the test follows
      // exploded slices and the 3D view.
      return canvas.ProjectPoint(Sum(q.X, d.X), Sum(q.Y, -static_cast<std::int64_t>(d.Y)), EndZ());
    };
    polygon[0] = moved(PointAtAngle(a.Start, RadiusX(), RadiusY()));
    polygon[1] = moved(TPoint{CentreX(), CentreY()});
    const double step = (a.End - a.Start) / 30;
    // Thirty points run back from the end angle and stop one step short of the start, which
    // polygon[0] already holds; with the centre that makes 32.
    for (int k = 0; k < 30; ++k) polygon[static_cast<std::size_t>(k + 2)] = moved(PointAtAngle(a.End - k * step, RadiusX(), RadiusY()));
    if (PointInsidePolygon(p, polygon)) return i;
  }
  return -1;
}

int TPieSeries::PointIndexAt(int X, int Y) const {
  const int base = TCircledSeries::PointIndexAt(X, Y);
  // The slices are searched only when the base class finds nothing.
  return base != -1 ? base : SliceAt(X, Y);
}

// ---------------------------------------------------------------- legend

int TPieSeries::LegendItemCount() const {
  // With 60, 30, 6 and 4, the last two grouped, plus the added point, the main legend has 3 items
  // and the other slice's legend 2.
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    if (IsGroupedSlice(i) == drawingOtherLegend_) ++n;
  return n;
}

int TPieSeries::LegendItemToValueIndex(int Item) const {
  int n = 0;
  for (int i = 0; i < Count(); ++i) {
    // Must skip the same points as LegendItemCount. In that example, item 2 of the main legend is
    // index 4, and item 0 of the other legend is index 2.
    if (IsGroupedSlice(i) != drawingOtherLegend_) continue;
    if (n == Item) return i;
    ++n;
  }
  return Item;
}

void TPieSeries::PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
  BackColor = ResolveCircleBackColor();
  // The pen goes on the canvas here, so the legend symbol gets the same border as its slice.
  ApplyPiePen(ValueIndex);
  BrushStyle = SliceBrushStyle(ValueIndex);
}

void TPieSeries::PaintLegendShape(int ValueIndex, const TRect& Rect) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart && Gradient().Visible()) {
    const TColor c = chart->Monochrome() ? clBlack : PointColor(ValueIndex);
    if (c != clNone) {
      TCanvas3D& canvas = chart->Canvas();
      {
        TNotifyEvent handler = std::exchange(Gradient().ChangeHandler(), TNotifyEvent{});
        Gradient().SetEndColor(c);
        Gradient().ChangeHandler() = std::move(handler);
      }
      Gradient().Draw(canvas, Rect);
      ApplyPiePen(ValueIndex);
      // An empty brush lets the rectangle draw its border without covering the gradient.
      canvas.Brush().SetStyle(bsClear);
      canvas.DrawRectangle(Rect);
      return;
    }
  }
  TCircledSeries::PaintLegendShape(ValueIndex, Rect);
}

// ---------------------------------------------------------------- gallery and samples

void TPieSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  TCircledSeries::ListGalleryStyles(Adder);
  if (!Adder) return;
  // These seven entries follow the order of cases 1 to 7 in ApplyGalleryStyle; a change in one
  // needs the same change in the other.
  Adder(DezMsg(DezMessage::GalleryPatterns));
  Adder(DezMsg(DezMessage::GalleryExploded));
  Adder(DezMsg(DezMessage::GalleryShadow));
  Adder(DezMsg(DezMessage::GalleryMarks));
  Adder(DezMsg(DezMessage::GallerySemiPie));
  Adder(DezMsg(DezMessage::GalleryNoBorder));
  Adder(DezMsg(DezMessage::GalleryDarkBorder));
}

void TPieSeries::ApplyGalleryStyle(int Index) {
  switch (Index) {
    case 1: SetUsePatterns(true); return;
    case 2: SetExplodeBiggest(30); return;
    case 3:
      shadow_->SetHorizSize(10);
      shadow_->SetVertSize(10);
      return;
    case 4:
      Marks().SetVisible(true);
      // This style replaces the points already in the series with two labelled ones.
      Clear();
      Add(30, "A");
      Add(72, "B");
      return;
    case 5: SetAngleSize(180); return;
    case 6: PiePen().SetVisible(false); return;
    case 7: SetDarkPen(32); return;
    default: return;
  }
}

void TPieSeries::PrepareForGallery(bool Enabled) {
  TCircledSeries::PrepareForGallery(Enabled);
  // Samples are added for the preview, so this suits a gallery pie and not one holding real data.
  FillRandomSamples(8);
  if (TCustomAxisPanel* chart = ParentChart()) chart->SetChart3DPercent(75);
  Marks().Callout().SetLength(0);
  Marks().SetDrawEvery(1);
  Gradient().SetVisible(true);
  ApplyPie3DDefaults();
  SetColorEachPoint(Enabled);
}

void TPieSeries::AddRandomValues(int Count, bool OnlyMain) {
  (void)OnlyMain;
  static constexpr std::array<DezMessage, 8> labels{DezMessage::SampleCars,     DezMessage::SamplePhones,
                                                    DezMessage::SampleTables,   DezMessage::SampleMonitors,
                                                    DezMessage::SampleLamps,    DezMessage::SampleKeyboards,
                                                    DezMessage::SampleBikes,    DezMessage::SampleChairs};
  // The labels repeat after eight points, and the added 1 keeps a random 0 from giving a slice
  // without an angle.
  for (int i = 0; i < Count; ++i)
    Add(1 + random_.Next(1000), DezMsg(labels[static_cast<std::size_t>(i % 8)]), clDefault);
}

}  // namespace plotvane
