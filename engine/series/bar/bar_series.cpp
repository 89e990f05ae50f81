/*
 * Lays out, paints and hit-tests vertical and horizontal bars with one body of code. TBarSeries
 * and THorizBarSeries route their X and Y overrides to shared methods that work along a category
 * and a value direction, which TBarOrientation maps to the screen. PrepareToDraw counts the slots,
 * and CalcBarSize, called for the margins, divides the axis by them; positions read the stored
 * width. multiBar_ decides category position, stack base and drawing order. DrawBar stores the
 * colour and rectangle of a point, which PaintBar and its helpers then read.
 */
#include "engine/series/bar/bar_series.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/DezConst.h"
#include "canvas/chart_pen.h"
#include "canvas/colors.h"
#include "canvas/geometry.h"
#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/hit_test.h"
#include "engine/series/series_marks.h"
#include "engine/series/series_routines.h"
#include "platform/base/rounding.h"

namespace plotvane {

namespace {
// The two shading amounts of a bevel: lighter top-left, darker bottom-right.
constexpr int kBevelLighten = 128;
constexpr int kBevelDarken = 64;

// Rounds toward zero: 5 gives 2 and -5 gives -2.
int Half(int V) { return V / 2; }

// A slanted cube is a cylinder of four sides: the canvas's count is set for
// the one shape and put back afterwards, whatever happens.
class TSlantSides {
 public:
  explicit TSlantSides(TCanvas3D& Canvas) : canvas_(Canvas), saved_(Canvas.CylinderSides()) {
    canvas_.SetCylinderSides(4);
  }
  ~TSlantSides() { canvas_.SetCylinderSides(saved_); }
  // A copy would put the side count back a second time.
  TSlantSides(const TSlantSides&) = delete;
  TSlantSides& operator=(const TSlantSides&) = delete;

 private:
  TCanvas3D& canvas_;
  int saved_;
};
}  // namespace

// ---------------------------------------------------------------- gradient

TBarSeriesGradient::TBarSeriesGradient(TNotifyEvent ChangeHandler) : TCustomDezGradient(std::move(ChangeHandler)) {}

void TBarSeriesGradient::SetRelative(bool Value) {
  if (relative_ == Value) return;
  relative_ = Value;
  Changed();
}

void TBarSeriesGradient::Assign(const TPersistent& Source) {
  // Written directly rather than through SetRelative, so this field alone reports no change.
  if (const auto* g = dynamic_cast<const TBarSeriesGradient*>(&Source)) relative_ = g->relative_;
  TCustomDezGradient::Assign(Source);
}

// ---------------------------------------------------------------- construction

TCustomBarSeries::TCustomBarSeries(TComponent* Owner) : TChartSeries(Owner) {
  // The handlers capture this, so the gradient and the tick pen must not outlive the series; as
  // its members they go with it.
  gradient_ = std::make_unique<TBarSeriesGradient>([this](TObject*) { RedrawChart(); });
  gradient_->SetVisible(true);
  tickLines_ = std::make_unique<TChartHiddenPen>([this](TObject*) { RedrawChart(); });
  SetColorEachPoint(false);
  Marks().SetVisible(true);
  Marks().Callout().SetLength(20);
}

TCustomBarSeries::~TCustomBarSeries() = default;

void TCustomBarSeries::SetTickLines(const TChartPen& Value) { tickLines_->Assign(Value); }

void TCustomBarSeries::Assign(const TPersistent& Source) {
  if (&Source == this) return;  // copied into itself: nothing changes
  RefuseAssignLoop(Source);  // before any setting of this kind is copied
  if (const auto* s = dynamic_cast<const TCustomBarSeries*>(&Source)) {
    autoMarkPosition_ = s->autoMarkPosition_;
    barWidthPercent_ = s->barWidthPercent_;
    barStyle_ = s->barStyle_;
    bevelSize_ = s->bevelSize_;
    customBarSize_ = s->customBarSize_;
    dark3D_ = s->dark3D_;
    depthPercent_ = s->depthPercent_;
    gradient_->Assign(*s->gradient_);
    multiBar_ = s->multiBar_;
    offsetPercent_ = s->offsetPercent_;
    yOrigin_ = s->yOrigin_;
    sideMargins_ = s->sideMargins_;
    stackGroup_ = s->stackGroup_;
    tickLines_->Assign(*s->tickLines_);
    useYOrigin_ = s->useYOrigin_;
  }
  // Runs for a source of another kind too: that one leaves the bar settings alone and hands over
  // the common part.
  TChartSeries::Assign(Source);
}

TBarSeries::TBarSeries(TComponent* Owner) : TCustomBarSeries(Owner) {
  Gradient().SetDirection(gdTopBottom);
  YValues().SetName(DezMsg(DezMessage::ValuesBar));
}

THorizBarSeries::THorizBarSeries(TComponent* Owner) : TCustomBarSeries(Owner) {
  SetHorizontal();
  // A horizontal bar has its length in X and its place in Y, so Y becomes the sorted list and X
  // keeps the order given.
  XValues().SetOrder(loNone);
  YValues().SetOrder(loAscending);
  Gradient().SetDirection(gdLeftRight);
  XValues().SetName(DezMsg(DezMessage::ValuesBar));
}

// ---------------------------------------------------------------- family settings

void TCustomBarSeries::SyncMultiBar() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) {
    // Off only for self-stacking, where each bar rests on the sum of the points before it, whether
    // or not those are in view.
    SetCalcVisiblePoints(multiBar_ != mbSelfStack);
    return;
  }
  for (TChartSeries* s : chart->SeriesList()) {
    auto* bar = dynamic_cast<TCustomBarSeries*>(s);
    if (!bar || !SameFamily(*bar)) continue;
    // PrepareToDraw counts slots for the whole family by the mode of the series being prepared, so
    // members with different modes would disagree about the layout.
    bar->multiBar_ = multiBar_;
    bar->sideMargins_ = sideMargins_;
    bar->SetCalcVisiblePoints(multiBar_ != mbSelfStack);
  }
}

void TCustomBarSeries::SetMultiBar(TMultiBar Value) {
  if (multiBar_ == Value) return;
  multiBar_ = Value;
  // The family must agree before the redraw, as each member lays itself out from its own copy of
  // the setting.
  SyncMultiBar();
  RedrawChart();
}

void TCustomBarSeries::SetSideMargins(bool Value) {
  if (sideMargins_ == Value) return;
  sideMargins_ = Value;
  SyncMultiBar();
  RedrawChart();
}

void TCustomBarSeries::TakeFamilySettings() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  for (TChartSeries* s : chart->SeriesList()) {
    auto* bar = dynamic_cast<TCustomBarSeries*>(s);
    if (!bar || !SameFamily(*bar)) continue;
    // The first family member in chart order decides. The loop does not skip this series, so if it
    // is found first it copies its own values and nothing changes.
    multiBar_ = bar->multiBar_;
    sideMargins_ = bar->sideMargins_;
    break;
  }
  SetCalcVisiblePoints(multiBar_ != mbSelfStack);
}

void TCustomBarSeries::SetParentChart(TCustomAxisPanel* Value) {
  // Must come first: TakeFamilySettings reads ParentChart(), which would otherwise still be the
  // former chart.
  TChartSeries::SetParentChart(Value);
  TakeFamilySettings();
}

// ---------------------------------------------------------------- layout

void TCustomBarSeries::PrepareToDraw() {
  TChartSeries::PrepareToDraw();
  // Reset before the early return below, so a series without a chart has no slots and, unless a
  // custom size is set, bars of 0 pixels.
  slotIndex_ = 1;
  pointsBefore_ = 0;
  slotCount_ = 0;
  pointSlots_ = -1;
  selfSumsValid_ = false;
  std::vector<int> groups;
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  bool earlier = true;
  for (TChartSeries* s : chart->SeriesList()) {
    // Tested before the filter on the next line, so the counting of earlier series ends here even
    // when this series is inactive.
    if (s == this) earlier = false;
    if (!s->Active() || !SameFamily(*s)) continue;
    const int n = s->Count();
    // One series of 5 points gives 5 slots, or 6 with side margins, which makes each slot and so
    // each bar narrower.
    if (pointSlots_ == -1 || pointSlots_ < n) pointSlots_ = n + (sideMargins_ && n > 0 ? 1 : 0);
    switch (multiBar_) {
      case mbNone:
      case mbSelfStack:
        // The family shares one slot, whatever its number of series.
        slotCount_ = 1;
        break;
      case mbSide:
      case mbSideAll:
        // One slot for each series: the second of three ends with slotIndex_ 2 and slotCount_ 3.
        ++slotCount_;
        if (earlier) ++slotIndex_;
        break;
      case mbStacked:
      case mbStacked100: {
        const auto* bar = dynamic_cast<const TCustomBarSeries*>(s);
        const int group = bar ? bar->stackGroup_ : 0;
        // Stacked series take one slot for each group, in order of first appearance: groups 0, 1,
        // 0 make two slots. A family member that is no bar series counts as group 0.
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
          groups.push_back(group);
          ++slotCount_;
          if (earlier) ++slotIndex_;
        }
        break;
      }
    }
    if (earlier) pointsBefore_ += n;
  }
  // The index counted above is wrong for a series that joins an earlier group. With groups 0, 1, 0
  // the third series has counted up to 3 and is put back to slot 1 here. In the other modes the
  // list is empty and the counted index stands.
  const auto own = std::find(groups.begin(), groups.end(), stackGroup_);
  if (own != groups.end()) slotIndex_ = static_cast<int>(own - groups.begin()) + 1;
  // With paging, the axis is divided by the page size instead of the point counts.
  if (chart->MaxPointsPerPage() > 0) pointSlots_ = chart->MaxPointsPerPage();
}

void TCustomBarSeries::CalcBarSize() const {
  // A custom size is taken as it is, without the percentage, the division by slots or the rounding
  // to an even number.
  if (customBarSize_ != 0) {
    barPixels_ = customBarSize_;
    return;
  }
  const TChartAxis* axis = CategoryAxis();
  // Covers the -1 that PrepareToDraw leaves when no active family member was found, and the 0 of a
  // family without points.
  if (pointSlots_ <= 0 || !axis) {
    barPixels_ = 0;
    return;
  }
  int slot;
  if (autoBarSize_) {
    // An axis from 0 to 8 gives a span of 10, so 500 pixels make slots of 50. The span can be 0 on
    // a reversed range, hence the test before dividing.
    const double span = axis->Maximum() + 2 - axis->Minimum();
    slot = span != 0 ? Round(axis->AxisPixels() / span) : 0;
  } else {
    slot = axis->AxisPixels() / pointSlots_;
  }
  // A 50-pixel slot at 70 percent is 35 pixels; shared by two slots that is 17, which the next
  // line raises to 18.
  barPixels_ = slotCount_ > 0 ? Round(barWidthPercent_ * 0.01 * slot) / slotCount_ : 0;
  // An even width halves without a remainder, so centring a bar on its category loses no pixel.
  if (barPixels_ > 0 && barPixels_ % 2 != 0) ++barPixels_;
}

int TCustomBarSeries::BarGroupMargin() const {
  // How far the outermost bars reach past the end categories. Three slots of 20 pixels make a
  // group of 60, centred on its point: 30 pixels of margin, or 60 with side margins. In mbSideAll
  // each bar has a category of its own, so one bar width counts instead of the group.
  int margin = multiBar_ == mbSideAll ? barPixels_ : barPixels_ * slotCount_;
  if (!sideMargins_) margin = Half(margin);
  return margin;
}

void TCustomBarSeries::AddBarMargins(int& A, int& B) const {
  // The width is worked out here along with the margins; CategoryPos and ComputeBarRect later read
  // barPixels_ as this call left it.
  CalcBarSize();
  const int margin = BarGroupMargin();
  A += margin;
  B += margin;
}

int TCustomBarSeries::CategoryPos(int ValueIndex, int BasePos) const {
  const TChartAxis* axis = CategoryAxis();
  int pos;
  switch (multiBar_) {
    case mbSideAll:
      // Categories run on from series to series: with 5 points in earlier series, point 0 of this
      // one sits at category 5.
      pos = (axis ? axis->ValueToPixel(ValueIndex + pointsBefore_) : 0) - Half(barPixels_);
      break;
    case mbSelfStack:
      // No use of ValueIndex here: the points of a self-stacked series share one category
      // position.
      pos = (axis ? axis->ValueToPixel(MainIsY() ? TChartSeries::GetMinX() : TChartSeries::GetMinY()) : 0) -
            Half(barPixels_);
      break;
    case mbNone:
      pos = BasePos - Half(barPixels_);
      break;
    default:
      // Centres the group on the point. With two slots of 20 pixels, slot 1 starts at (1 - 1 - 1)
      // * 20 = -20 and slot 2 at 0; a single slot starts at -10.
      pos = PixelAt(BasePos, (slotIndex_ - slotCount_ * 0.5 - 1) * barPixels_, EngineMaxDrawCoordinate());
      break;
  }
  // The offset is a percentage of the bar width: 50 moves a 20-pixel bar by 10 pixels.
  if (offsetPercent_ != 0) pos = PixelAt(pos, offsetPercent_ * barPixels_ * 0.01, EngineMaxDrawCoordinate());
  return pos;
}

// ---------------------------------------------------------------- stacking

const std::vector<double>* TCustomBarSeries::SelfStackSums() const {
  // Built once per drawing (and again after the points change), so that
  // each bar reads its base in constant time.
  const int n = Count();
  // Entry i is the sum of the values before point i, and the extra last entry is the total: values
  // 3, 5, 2 give 0, 3, 8, 10. The size test also rebuilds the table when the number of points has
  // changed.
  if (!selfSumsValid_ || static_cast<int>(selfSums_.size()) != n + 1) {
    selfSums_.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      selfSums_[static_cast<std::size_t>(i)] = sum;
      sum += MainValues().Value(i);
    }
    selfSums_[static_cast<std::size_t>(n)] = sum;
    selfSumsValid_ = true;
  }
  return &selfSums_;
}

void TCustomBarSeries::NotifyLinkedSeries(TLinkedSeriesChange Kind, int Index) {
  // Needed for a changed value, which leaves the number of points the same and so would pass the
  // size test in SelfStackSums.
  selfSumsValid_ = false;
  TChartSeries::NotifyLinkedSeries(Kind, Index);
}

double TCustomBarSeries::SumStackValues(int ValueIndex, bool AllSeries) const {
  // Gives the value a bar rests on. With AllSeries the stacked modes sum past this series and give
  // the total of its stack, which the percentages divide by.
  switch (multiBar_) {
    case mbStacked:
    case mbStacked100: {
      const TCustomAxisPanel* chart = ParentChart();
      if (!chart || ValueIndex < 0) return 0;
      // Positive and negative values stack apart, each away from zero. A point this series does
      // not have is treated as positive.
      const bool positive = ValueIndex < Count() ? MainValues().Value(ValueIndex) >= 0 : true;
      double sum = 0;
      for (const TChartSeries* s : chart->SeriesList()) {
        // Chart order is stacking order, so stopping at this series leaves the sum of what lies
        // beneath it.
        if (!AllSeries && s == this) break;
        if (!s->Active() || !SameFamily(*s) || s->Count() <= ValueIndex) continue;
        const auto* bar = dynamic_cast<const TCustomBarSeries*>(s);
        if ((bar ? bar->stackGroup_ : 0) != stackGroup_) continue;
        const double term = s->GetStackingValue(ValueIndex);
        // With 5, -2 and 4 at one point, the third bar rests on 5, while the second hangs from 0.
        if (positive ? term > 0 : term < 0) sum += term;
      }
      return sum;
    }
    case mbSelfStack: {
      if (ValueIndex <= 0) return 0;
      const std::vector<double>& sums = *SelfStackSums();
      // An index beyond the points is held at the last entry, the total.
      return sums[static_cast<std::size_t>(std::min(ValueIndex, Count()))];
    }
    default:
      return yOrigin_;
  }
}

int TCustomBarSeries::ValuePixel(double Value) const {
  const TChartAxis* axis = ValueAxis();
  return axis ? axis->ValueToPixel(Value) : 0;
}

int TCustomBarSeries::ValueEndPos(int ValueIndex) const {
  const double value = MainValues().Value(ValueIndex);
  switch (multiBar_) {
    case mbStacked:
    case mbSelfStack:
      return ValuePixel(SumStackValues(ValueIndex, false) + value);
    case mbStacked100: {
      const double total = SumStackValues(ValueIndex, true);
      // An empty stack collapses onto the value axis' zero.
      if (total == 0) return ValuePixel(0);
      // Values 30 and 10 total 40, so the second bar ends at 100 and, by BarOriginPos, starts at
      // 75. For negative values sum and total are both negative, so their shares come out positive
      // as well.
      return ValuePixel((SumStackValues(ValueIndex, false) + value) * 100 / total);
    }
    default:
      return CalcMainPos(value);
  }
}

int TCustomBarSeries::BarOriginPos(int ValueIndex) const {
  // The counterpart of ValueEndPos: the same sums without the bar's own value, so that a stacked
  // bar starts exactly where the one beneath it ends.
  switch (multiBar_) {
    case mbStacked:
    case mbSelfStack:
      return ValuePixel(SumStackValues(ValueIndex, false));
    case mbStacked100: {
      const double total = SumStackValues(ValueIndex, true);
      if (total == 0) return ValuePixel(0);
      return ValuePixel(SumStackValues(ValueIndex, false) * 100 / total);
    }
    default: {
      // Without a fixed origin, unstacked bars grow from the edge of the value axis instead of
      // from a value.
      if (useYOrigin_) return ValuePixel(yOrigin_);
      const TChartAxis* axis = ValueAxis();
      if (!axis) return 0;
      return MainIsY() ? axis->EndPixel() : axis->StartPixel();
    }
  }
}

double TCustomBarSeries::StackedMaxValue(double BaseMax) const {
  if (multiBar_ == mbStacked100) return 100;
  double result = BaseMax;
  if (multiBar_ == mbSelfStack) {
    result = MainValues().Total();
  } else if (multiBar_ == mbStacked) {
    // Each candidate is the end of one bar, its base plus its own value. Starting from BaseMax
    // keeps the result at or above the plain maximum.
    for (int i = 0; i < Count(); ++i)
      result = std::max(result, SumStackValues(i, false) + MainValues().Value(i));
  }
  if (useYOrigin_ && result < yOrigin_) result = yOrigin_;
  return result;
}

double TCustomBarSeries::StackedMinValue(double BaseMin) const {
  // Shares of a stack run from 0 to 100 whatever the values, which is also why StackedMaxValue
  // returns 100.
  if (multiBar_ == mbStacked100) return 0;
  double result = BaseMin;
  if (multiBar_ == mbStacked) {
    for (int i = 0; i < Count(); ++i)
      result = std::min(result, SumStackValues(i, false) + MainValues().Value(i));
  } else if (multiBar_ == mbSelfStack) {
    // A running sum: the same values as summing from the first point.
    double sum = 0;
    for (int i = 0; i < Count(); ++i) {
      const double v = MainValues().Value(i);
      // Tests the end of each step, because the lowest one may lie inside the run: -2, -3, 4 reach
      // -2, -5, -1, so the minimum becomes -5 although the smallest value is -3.
      result = std::min(result, sum + v);
      sum += v;
    }
  }
  // Bars start at the origin, so the range has to include it: values 5 to 9 with origin 0 give a
  // minimum of 0.
  if (useYOrigin_ && result > yOrigin_) result = yOrigin_;
  return result;
}

double TCustomBarSeries::CategoryMin(double Base) const {
  if (multiBar_ == mbSelfStack) {
    const TCustomAxisPanel* chart = ParentChart();
    // A self-stacked series takes a single category, its index in the chart's series list, so that
    // several of them stand beside each other.
    return chart ? chart->IndexOfSeries(this) : 0;
  }
  return Base;
}

double TCustomBarSeries::CategoryMax(double Base) const {
  // With 5 points in earlier series and 3 of its own, the last category is 7.
  if (multiBar_ == mbSideAll) return Count() + pointsBefore_ - 1;
  // Under self-stacking this makes minimum and maximum the same category; the remaining modes get
  // Base back.
  return CategoryMin(Base);
}

// ---------------------------------------------------------------- depth, paging, hit test

void TCustomBarSeries::CalcZOrder() {
  // Takes over the depth place of the first active family member ahead of it, so bars that are
  // stacked or side by side stand in one row. That first member itself, and mbNone, fall through
  // to the base class.
  if (multiBar_ != mbNone) {
    if (TCustomAxisPanel* chart = ParentChart()) {
      for (TChartSeries* s : chart->SeriesList()) {
        if (s == this) break;
        if (s->Active() && SameFamily(*s)) {
          SetAutoZOrder(s->EffectiveZOrder());
          return;
        }
      }
    }
  }
  TChartSeries::CalcZOrder();
}

void TCustomBarSeries::CalcZPositions() {
  TChartSeries::CalcZPositions();
  if (depthPercent_ != 0) {
    // Takes the same amount off front and back: 60 percent of a depth of 100 gives 40 * 100 *
    // 0.005 = 20 on each side, which leaves 60 around an unchanged middle.
    const int d = Round((100 - depthPercent_) * (EndZ() - StartZ()) * 0.005);
    SetZPositions(StartZ() + d, MiddleZ(), EndZ() - d);
  }
}

void TCustomBarSeries::CalcVisibleRange() {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart && chart->MaxPointsPerPage() == 1) {
    // With one point to a page, the page number picks the point: page 3 shows index 2. Past the
    // last point both ends become -1, which PointIndexAt takes as nothing visible.
    const int index = chart->Page() - 1;
    const int shown = index < Count() ? index : -1;
    SetVisibleRange(shown, shown);
    return;
  }
  TChartSeries::CalcVisibleRange();
}

int TCustomBarSeries::PointIndexAt(int X, int Y) const {
  if (FirstVisibleIndex() < 0 || LastVisibleIndex() < 0) return -1;
  // The stored range may reach past the points that exist now. Of overlapping bars the lowest
  // index is reported.
  const int last = std::min(LastVisibleIndex(), Count() - 1);
  for (int i = FirstVisibleIndex(); i <= last; ++i)
    if (BarContainsPoint(i, TPoint{X, Y})) return i;
  return -1;
}

// ---------------------------------------------------------------- legend and gallery

void TCustomBarSeries::PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
  (void)ValueIndex;
  TCustomAxisPanel* chart = ParentChart();
  if (chart) chart->Canvas().ApplyPen(BarPen());
  BrushStyle = BarBrush().Style();
  // clDefault stands for the chart's colour, as in ApplyBarBrush; without a chart it is passed on
  // unchanged.
  BackColor = BarBrush().Color() == clDefault && chart ? chart->Color() : BarBrush().Color();
}

void TCustomBarSeries::PaintLegendShape(int ValueIndex, const TRect& Rect) {
  if (TCustomAxisPanel* chart = ParentChart(); chart && BarBrush().HasImageGraphic())
    chart->Canvas().Brush().SetBitmap(BarBrush().ImageBitmap());
  TChartSeries::PaintLegendShape(ValueIndex, Rect);
}

void TCustomBarSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  TChartSeries::ListGalleryStyles(Adder);
  // The order of these entries must match ApplyGalleryStyle, where the colours are index 1, the
  // shapes 2 to 5 and the multi-bar modes follow from 6.
  Adder(DezMsg(DezMessage::GalleryColors));
  Adder(DezMsg(DezMessage::GalleryPyramid));
  Adder(DezMsg(DezMessage::GalleryEllipse));
  Adder(DezMsg(DezMessage::GalleryInvPyramid));
  Adder(DezMsg(DezMessage::GalleryGradient));
  if (OffersStackStyles()) {
    Adder(DezMsg(DezMessage::GalleryStack));
    Adder(DezMsg(DezMessage::GalleryStack100));
    Adder(DezMsg(DezMessage::GallerySelfStacked));
  }
  Adder(DezMsg(DezMessage::GallerySides));
  Adder(DezMsg(DezMessage::GallerySideAll));
}

void TCustomBarSeries::ApplyGalleryStyle(int Index) {
  switch (Index) {
    case 1: SetColorEachPoint(true); return;
    case 2: SetBarStyle(bsPyramid); return;
    case 3: SetBarStyle(bsEllipse); return;
    case 4: SetBarStyle(bsInvPyramid); return;
    case 5: SetBarStyle(bsRectGradient); return;
    default: break;
  }
  // Without the three stack entries the side modes move up by three places. Adding 3 undoes that:
  // index 6 becomes 9, and modes[9 - 6] is mbSide.
  const int shifted = OffersStackStyles() ? Index : Index + 3;
  if (shifted < 6 || shifted > 10) {
    TChartSeries::ApplyGalleryStyle(Index);
    return;
  }
  TCustomAxisPanel* chart = ParentChart();
  // A multi-bar mode needs a second series to show its effect. This test also ends the recursion
  // below: when the new series applies the same style, the chart no longer has just one series.
  if (chart && chart->SeriesCount() == 1) {
    TCustomBarSeries* second = nullptr;
    // The new series gets the orientation of this one, so that the two can be laid out together.
    if (dynamic_cast<THorizBarSeries*>(this)) second = chart->CreateSeries<THorizBarSeries>();
    else second = chart->CreateSeries<TBarSeries>();
    if (second) {
      second->SetName(NewSeriesName(chart->Owner()));
      second->SetTitle({});
      second->FillRandomSamples(2);
      second->Marks().SetVisible(false);
      second->SetBarWidthPercent(barWidthPercent_);
      Marks().SetVisible(false);
      second->ApplyGalleryStyle(Index);
    }
  }
  static constexpr TMultiBar modes[] = {mbStacked, mbStacked100, mbSelfStack, mbSide, mbSideAll};
  SetMultiBar(modes[shifted - 6]);
}

void TCustomBarSeries::PrepareForGallery(bool Enabled) {
  TChartSeries::PrepareForGallery(Enabled);
  SetBarWidthPercent(85);
  SetBarStyle(bsRectGradient);
  Gradient().SetVisible(true);
  SetMultiBar(mbNone);
}

int TCustomBarSeries::DefaultSampleCount() const {
  // Follows the first other bar series that has points, so that sample bars match its number of
  // categories.
  if (const TCustomAxisPanel* chart = ParentChart())
    for (const TChartSeries* s : chart->SeriesList())
      if (s != this && dynamic_cast<const TCustomBarSeries*>(s) && s->Count() > 0) return s->Count();
  return 6;
}

void TCustomBarSeries::AddRandomValues(int Count, bool OnlyMain) {
  bool others = false;
  if (const TCustomAxisPanel* chart = ParentChart())
    for (const TChartSeries* s : chart->SeriesList())
      if (s != this && SameFamily(*s) && HasXValues(*s)) others = true;
  if (others) TChartSeries::AddRandomValues(Count, OnlyMain);
  TChartSeries::AddRandomValues(Count, true);
}

// ---------------------------------------------------------------- painting helpers

TBarStyle TCustomBarSeries::BarStyleOfPoint(int ValueIndex) {
  TBarStyle style = barStyle_;
  // The handler gets a local copy by reference: it can change the style of this point without
  // touching barStyle_.
  if (OnGetBarStyle) OnGetBarStyle(this, ValueIndex, style);
  return style;
}

void TCustomBarSeries::ApplyBarBrush(TColor Colour) {
  TCustomAxisPanel* chart = ParentChart();
  // The chart is used without a test here and in the painting helpers below, so they may run only
  // while the series belongs to a chart.
  TCanvas3D& canvas = chart->Canvas();
  canvas.ApplyPen(BarPen());
  const TColor back = BarBrush().Color() == clDefault ? chart->Color() : BarBrush().Color();
  chart->ApplyContrastBrush(Colour, BarBrush(), back);
}

void TCustomBarSeries::DrawBarRectangle(int L, int T, int R, int B) {
  TCanvas3D& canvas = ParentChart()->Canvas();
  if (canvas.Brush().Style() == bsSolid) {
    const auto brushColoredPen = [&] {
      canvas.Pen().SetColor(canvas.Brush().Color());
      // A clear pen would leave the line invisible.
      if (canvas.Pen().Style() == psClear) canvas.Pen().SetStyle(psSolid);
    };
    if (L == R || T == B) {
      // A bar without width or height still shows, as a line.
      brushColoredPen();
      canvas.DrawLine(L, T, R, B);
    } else if (canvas.Pen().Width() > std::abs(R - L) || canvas.Pen().Width() > std::abs(B - T)) {
      // An outline thicker than the bar, such as a 3-pixel pen on a bar 2 pixels wide, would hide
      // the fill. The outline takes the fill colour instead, so the bar still shows in its own
      // colour.
      brushColoredPen();
      canvas.Brush().SetStyle(bsClear);
    }
  }
  canvas.Rectangle(L, T, R, B);
}

void TCustomBarSeries::SetBarGradientEndColor(int ValueIndex) {
  // Without Relative each bar runs to its full colour. With it, the end colour depends on how far
  // the value reaches from the origin to the largest value, so lower bars stop earlier on the way
  // from start colour to bar colour.
  if (!gradient_->Relative()) {
    gradient_->SetEndColor(currentBarColor_);
    return;
  }
  const double origin = useYOrigin_ ? yOrigin_ : MainValues().MinValue();
  const double range = MainValues().MaxValue() - origin;
  // Values outside origin..maximum are held at its ends; an empty range
  // takes the full bar colour.
  double t = range != 0 ? (MainValues().Value(ValueIndex) - origin) / range : 1;
  t = std::clamp(t, 0.0, 1.0);
  const TColor start = ColorToRGB(gradient_->StartColor());
  const TColor bar = ColorToRGB(currentBarColor_);
  // Blends one byte of the colour: from 0 toward 200 at t = 0.25 gives 50. The shifts 0, 8 and 16
  // pick the three channels.
  const auto channel = [&](int shift) {
    const int s = static_cast<int>((start >> shift) & 0xFF), b = static_cast<int>((bar >> shift) & 0xFF);
    return static_cast<TColor>(std::clamp(s + Round((b - s) * t), 0, 255)) << shift;
  };
  gradient_->SetEndColor(channel(0) | channel(8) | channel(16));
}

void TCustomBarSeries::DrawBarGradient(int ValueIndex, const TRect& Rect) {
  // Comes before any drawing, since the shared gradient still holds the end colour of the bar
  // painted before.
  SetBarGradientEndColor(ValueIndex);
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  // The outline is already drawn when the gradient goes on, so its width is left free along the
  // edges.
  const int w = BarPen().Visible() ? BarPen().Width() : 0;
  if (chart->View3D() && !chart->OrthogonalView()) {
    TFourPoints p = canvas.ProjectRectCorners(Rect, StartZ());
    // The offsets pull each corner inward by the pen width, taking the corners clockwise from the
    // top left.
    p[0] = {p[0].X + w, p[0].Y + w};
    p[1] = {p[1].X - w, p[1].Y + w};
    p[2] = {p[2].X - w, p[2].Y - w};
    p[3] = {p[3].X + w, p[3].Y - w};
    gradient_->DrawQuad(canvas, p);
  } else if (chart->View3D()) {
    const TRect r{Rect.Left + 1, Rect.Top + 1, Rect.Right + 1 - w, Rect.Bottom + 1 - w};
    gradient_->Draw(canvas, canvas.ProjectRect(r, StartZ()));
  } else {
    gradient_->Draw(canvas, TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right - w, Rect.Bottom - w});
  }
}

void TCustomBarSeries::DrawBarBevel() {
  TCustomAxisPanel* chart = ParentChart();
  // The bevel is an upright frame, which would not fit the slanted face of a freely rotated bar.
  if (chart->View3D() && !chart->OrthogonalView()) return;
  TRect r = barRect_;
  if (BarPen().Visible()) {
    const int w = BarPen().Width();
    r = TRect{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
    if (chart->View3D()) {
      ++r.Right;
      ++r.Bottom;
    }
  }
  chart->Canvas().DrawFrame3D(r, LightenColor(currentBarColor_, kBevelLighten),
                              DarkenColor(currentBarColor_, kBevelDarken), bevelSize_);
}

void TCustomBarSeries::DrawTickLines(int From, int To, TBarStyle Style) {
  if (!tickLines_->Visible()) return;
  const TChartAxis* axis = ValueAxis();
  if (!axis) return;
  ParentChart()->Canvas().ApplyPen(*tickLines_);
  // Strictly between the ends, because a tick exactly on an end would fall on the bar's edge.
  for (int p : axis->TickPositions())
    if (From < p && p < To) DrawTickLineAt(p, Style);
}

int TCustomBarSeries::CalcMarkMargin(int ValueIndex) const {
  if (Count() == 0 || !Marks().Visible()) return 0;
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return 0;
  TSeriesMarks& marks = Marks();
  chart->Canvas().ApplyFont(marks.Font());
  // Text, callout line and both sides of the frame: a text extent of 14, a callout of 20 and a
  // frame 1 pixel wide make 36.
  int margin = MarkExtentAlongBar(ValueIndex) + marks.Callout().Length();
  if (marks.Frame().Visible()) margin += 2 * marks.Frame().Width();
  return margin;
}

// ---------------------------------------------------------------- one body for both orientations

void TCustomBarSeries::AddMarkMargins(int& Low, int& High) const {
  const TBarOrientation o = Orientation();
  // A vertical bar's mark is one line of text high; a horizontal bar's is
  // as wide as the widest mark text.
  int a = CalcMarkMargin(o.Vertical ? 0 : -1);
  if (o.Vertical && a <= 0) return;
  if (a > 0) ++a;
  const bool inverted = ValueAxis() && ValueAxis()->Inverted();
  // The side of the larger values, and of those below the origin. A
  // horizontal series keeps the left side for the latter even on an
  // inverted axis.
  int& above = o.ValuesGrowTowardSmallerPixels() != inverted ? Low : High;
  // Both names refer to the caller's margins. For a horizontal series on an inverted axis they are
  // the same one, and the two additions below then add up in it.
  int& below = o.Vertical ? (&above == &Low ? High : Low) : Low;
  // The qualified calls read the range of the data itself, without the origin and stack sums that
  // the overrides bring in.
  const double minValue = o.Vertical ? TChartSeries::GetMinY() : TChartSeries::GetMinX();
  const double maxValue = o.Vertical ? TChartSeries::GetMaxY() : TChartSeries::GetMaxX();
  // With origin 0, values from -3 to 5 need room on both sides, -5 to -1 only below and 2 to 9
  // only above. Without a fixed origin the room goes above.
  if (UseYOrigin() && minValue < YOrigin()) below += a;
  if (!(UseYOrigin() && !(maxValue > YOrigin()))) above += a;
}

bool TCustomBarSeries::BarDrawsForward(int ValueIndex) const {
  const bool inverted = ValueAxis() && ValueAxis()->Inverted();
  switch (multiBar_) {
    case mbStacked:
    case mbSelfStack: {
      // Vertical stacks turn at the origin, horizontal ones at zero.
      const double turn = Orientation().Vertical ? yOrigin_ : 0;
      // Parts on one side of the turn are drawn in the opposite order to those on the other, and
      // an inverted axis swaps the two: with turn 0, a value of -3 gives false normally and true
      // when inverted.
      return (MainValues().Value(ValueIndex) >= turn) != inverted;
    }
    case mbStacked100:
      // Shares run from 0 toward 100 for negative values too, so the sign plays no part here.
      return !inverted;
    case mbSide:
    case mbSideAll:
      // Horizontal bars side by side are always drawn back to front.
      if (!Orientation().Vertical) return false;
      break;
    case mbNone:
      break;
  }
  return TChartSeries::DrawSeriesForward(ValueIndex);
}

TRect TCustomBarSeries::ComputeBarRect(int ValueIndex) const {
  const TBarOrientation o = Orientation();
  const auto categoryPos = [&](int index) { return o.Vertical ? XScreenPos(index) : YScreenPos(index); };
  const int c0 = categoryPos(ValueIndex);
  int c1 = c0 + barPixels_ + 1;
  if (BarWidthPercent() == 100 && customBarSize_ == 0) {
    // Full-width bars reach the next bar's edge. The category axis runs
    // with the screen's x for vertical bars and against its y for
    // horizontal ones, so "next" is the later point or the earlier one.
    const bool inverted = CategoryAxis() && CategoryAxis()->Inverted();
    const bool nextIsLater = o.Vertical != inverted;
    // Taking the neighbour's own start as the far side leaves no gap from rounding. The last bar
    // in that direction has no neighbour and keeps the side computed from its width.
    if (nextIsLater && ValueIndex < Count() - 1) c1 = categoryPos(ValueIndex + 1);
    if (!nextIsLater && ValueIndex > 0) c1 = categoryPos(ValueIndex - 1);
  }
  // The value end is the rectangle's top for a vertical bar and its right
  // for a horizontal one; the origin takes the other value side.
  const int end = o.Vertical ? YScreenPos(ValueIndex) : XScreenPos(ValueIndex);
  const int origin = BarOriginPos(ValueIndex);
  int v0 = o.Vertical ? end : origin, v1 = o.Vertical ? origin : end;
  if (!BarPen().Visible()) {
    // Without an outline the fill covers the pixel the pen would have: the
    // larger value side and the far category side grow by one. A
    // horizontal bar toward smaller values (or of no length) also gives up
    // a pixel at its value end.
    if (o.Vertical) {
      if (v1 >= v0) ++v1;
      else ++v0;
    } else if (v0 >= v1) {
      // A bar from origin 200 leftward to 150 becomes 201 and 149.
      ++v0;
      --v1;
    } else {
      ++v1;
    }
    ++c1;
  }
  return o.Box(v0, v1, c0, c1);
}

void TCustomBarSeries::DrawBar(int ValueIndex) {
  currentBarColor_ = PointColor(ValueIndex);
  // A point coloured clNone is skipped entirely, with its gradient, bevel and tick lines.
  if (currentBarColor_ == clNone) return;
  barRect_ = ComputeBarRect(ValueIndex);
  const TBarOrientation o = Orientation();
  // A bar that hangs from its origin has its value sides reversed in barRect_. PaintBar expects
  // From <= To, while barRect_ keeps the direction.
  const int a = o.Value0(barRect_), b = o.Value1(barRect_);
  PaintBar(ValueIndex, std::min(a, b), std::max(a, b));
}

void TCustomBarSeries::PaintBar(int ValueIndex, int From, int To) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  ApplyBarBrush(currentBarColor_);
  // Asked for after the brush and pen are set, so changes that an OnGetBarStyle handler makes to
  // them are not overwritten.
  const TBarStyle style = BarStyleOfPoint(ValueIndex);
  const TBarOrientation o = Orientation();
  // Along the value axis: the base and the tip (the end toward larger
  // values) of a positive bar; across it: the bar's two sides, its middle
  // and its thickness.
  const int tip = o.ValuesGrowTowardSmallerPixels() ? From : To;
  // Screen y runs downward, so a vertical bar over 100..300 has its tip at 100 and its base at
  // 300, while a horizontal one has its tip at To.
  const int base = o.ValuesGrowTowardSmallerPixels() ? To : From;
  const int c0 = o.Category0(barRect_), c1 = o.Category1(barRect_);
  // Sides at 100 and 121 give a middle of 110 and a thickness of 21.
  const int M = Half(c0 + c1), thickness = c1 - c0, valueMiddle = Half(From + To);
  // The box of the bar over From..To, and the same with its value sides
  // swapped for the inverted shapes.
  const TRect box = o.Box(From, To, c0, c1);
  const TRect flipped = o.Box(To, From, c0, c1);
  // The diamond's corners, clockwise on the screen from the From end.
  const int firstSide = o.Vertical ? c1 : c0, secondSide = o.Vertical ? c0 : c1;
  const std::array<TPoint, 4> diamond{o.At(From, M), o.At(valueMiddle, firstSide), o.At(To, M),
                                      o.At(valueMiddle, secondSide)};
  const int z0 = StartZ(), zm = MiddleZ(), z1 = EndZ();
  const bool dark = Dark3D();
  if (chart->View3D()) {
    switch (style) {
      case bsRectangle:
      case bsRectGradient:
      case bsBevel: canvas.Cube(box.Left, box.Right, box.Top, box.Bottom, z0, z1, dark); break;
      case bsPyramid: canvas.Pyramid(o.Vertical, box.Left, box.Top, box.Right, box.Bottom, z0, z1, dark); break;
      case bsInvPyramid:
        canvas.Pyramid(o.Vertical, flipped.Left, flipped.Top, flipped.Right, flipped.Bottom, z0, z1, dark);
        break;
      case bsCilinder: canvas.Cylinder(o.Vertical, box.Left, box.Top, box.Right, box.Bottom, z0, z1, dark); break;
      case bsSlantCube: {
        // Lives until the end of this case, so the next bar finds the canvas's own side count
        // again.
        TSlantSides slant(canvas);
        canvas.Cylinder(o.Vertical, box.Left, box.Top, box.Right, box.Bottom, z0, z1, dark);
        break;
      }
      // Ellipses, arrows and diamonds are flat figures without a depth of their own, so they are
      // placed at the middle of the series' depth.
      case bsEllipse: canvas.Ellipse3D(barRect_.Left, barRect_.Top, barRect_.Right, barRect_.Bottom, zm); break;
      case bsArrow: canvas.DrawArrow(true, o.At(base, M), o.At(tip, M), thickness, Half(thickness), zm); break;
      case bsInvArrow: canvas.DrawArrow(true, o.At(tip, M), o.At(base, M), thickness, Half(thickness), zm); break;
      case bsCone:
        canvas.Cone(o.Vertical, box.Left, box.Top, box.Right, box.Bottom, z0, z1, dark, ConeTipPercent());
        break;
      case bsInvCone:
        canvas.Cone(o.Vertical, flipped.Left, flipped.Top, flipped.Right, flipped.Bottom, z0, z1, dark,
                    ConeTipPercent());
        break;
      case bsDiamond: canvas.Polygon3D(diamond, zm); break;
    }
  } else {
    switch (style) {
      case bsRectangle:
      case bsRectGradient:
      case bsBevel:
      case bsCilinder: DrawBarRectangle(barRect_.Left, barRect_.Top, barRect_.Right, barRect_.Bottom); break;
      case bsPyramid:
      case bsCone: {
        // The broad side spans the bar at its base and the apex sits on its middle line; the
        // inverted shapes exchange base and tip.
        const std::array<TPoint, 3> p{o.At(base, c0), o.At(tip, M), o.At(base, c1)};
        canvas.Polygon(p);
        break;
      }
      case bsInvPyramid:
      case bsInvCone: {
        const std::array<TPoint, 3> p{o.At(tip, c0), o.At(base, M), o.At(tip, c1)};
        canvas.Polygon(p);
        break;
      }
      case bsEllipse: canvas.DrawEllipse(barRect_); break;
      case bsArrow: canvas.DrawArrow(true, o.At(base, M), o.At(tip, M), thickness, Half(thickness), zm); break;
      case bsInvArrow: canvas.DrawArrow(true, o.At(tip, M), o.At(base, M), thickness, Half(thickness), zm); break;
      case bsSlantCube:
        // A flat slanted cube shows its ridge: a line down the bar's middle.
        DrawBarRectangle(barRect_.Left, barRect_.Top, barRect_.Right, barRect_.Bottom);
        if (o.Vertical) canvas.VerticalLine(M, barRect_.Top, barRect_.Bottom);
        else canvas.HorizontalLine(barRect_.Left, barRect_.Right, M);
        break;
      case bsDiamond: canvas.Polygon(diamond); break;
    }
  }
  // Goes on after the shape, which would otherwise paint over the gradient or bevel. The tick
  // lines follow last for the same reason.
  if (style == bsRectGradient) DrawBarGradient(ValueIndex, box);
  else if (style == bsBevel) DrawBarBevel();
  DrawTickLines(From, To, style);
}

void TCustomBarSeries::DrawBarTickLine(int Position, TBarStyle Style) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  const TBarOrientation o = Orientation();
  const int c0 = o.Category0(barRect_), c1 = o.Category1(barRect_);
  // A line across the bar at Position, from category pixel A to B.
  const auto across = [&](int A, int B, int Z) {
    if (o.Vertical) canvas.HorizontalLine3D(A, B, Position, Z);
    else canvas.VerticalLine3D(Position, A, B, Z);
  };
  const bool flat = Style == bsRectangle || Style == bsRectGradient || Style == bsBevel;
  if (flat) {
    across(c0, c1, StartZ());
  } else if (Style == bsArrow) {
    // A quarter off each side leaves the middle half: sides 100 and 140 give a line from 110 to
    // 130.
    const int q = (c1 - c0) / 4;
    across(c0 + q, c1 - q, MiddleZ());
  }
  // Lines into the depth apply only to shapes drawn as a cube; the arrow has its line already.
  if (!chart->View3D() || !flat) return;
  // In 3D the line goes on into the depth along a side face that shows.
  // Each orientation tests its faces in its own order and winding: a
  // vertical bar its far side first, bottom to top; a horizontal bar its
  // near side first, left to right.
  const int v0 = o.Value0(barRect_), v1 = o.Value1(barRect_);
  const int windFrom = o.Vertical ? v1 : v0, windTo = o.Vertical ? v0 : v1;
  const auto faceHidden = [&](int side) {
    // Three projected corners of the side face are enough for IsBackFace to tell which way it is
    // turned.
    const TPoint a = o.At(windFrom, side), b = o.At(windTo, side);
    return IsBackFace(canvas.ProjectPoint(a.X, a.Y, StartZ()), canvas.ProjectPoint(a.X, a.Y, EndZ()),
                      canvas.ProjectPoint(b.X, b.Y, EndZ()));
  };
  const auto depthLine = [&](int side) {
    const TPoint p = o.At(Position, side);
    canvas.DepthLine(p.X, p.Y, StartZ(), EndZ());
  };
  const int firstFace = o.Vertical ? c1 : c0, secondFace = o.Vertical ? c0 : c1;
  // At most one of the two sides gets a depth line.
  if (!faceHidden(firstFace)) {
    depthLine(c1);
    return;
  }
  if (faceHidden(secondFace)) depthLine(c0);
}

bool TCustomBarSeries::BarHolds(int ValueIndex, const TPoint& P) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return false;
  const TBarOrientation o = Orientation();
  const bool view3D = chart->View3D();
  const int c0 = o.Vertical ? XScreenPos(ValueIndex) : YScreenPos(ValueIndex), c1 = c0 + barPixels_;
  const auto categoryOf = [&](const TPoint& Q) { return o.Vertical ? Q.X : Q.Y; };
  const auto valueOf = [&](const TPoint& Q) { return o.Vertical ? Q.Y : Q.X; };
  // In a flat view the category can be tested straight away; in 3D the point must first be brought
  // back to the bar's plane, further down.
  if (!view3D && (categoryOf(P) < c0 || categoryOf(P) > c1)) return false;
  int a = o.Vertical ? YScreenPos(ValueIndex) : XScreenPos(ValueIndex), b = BarOriginPos(ValueIndex);
  // A bar hanging from its origin has its ends the other way round; ordering them lets the tests
  // below serve both directions.
  if (a > b) std::swap(a, b);
  const TCanvas3D& canvas = chart->Canvas();
  const TBarStyle style = BarStyle();
  if (style == bsPyramid || style == bsCone || style == bsInvPyramid || style == bsInvCone) {
    // The apex toward larger values for the upright shapes.
    const bool upright = style == bsPyramid || style == bsCone;
    const bool apexAtSmaller = upright == o.ValuesGrowTowardSmallerPixels();
    // For an upright vertical bar over 100..300 the apex is at 100 and the base at 300; the
    // inverted shape has them exchanged.
    const int base = apexAtSmaller ? b : a, apex = apexAtSmaller ? a : b;
    if (!view3D)
      return o.Vertical ? PointInsideTriangle(P, c0, c1, base, apex) : PointInsideSideTriangle(P, c0, c1, base, apex);
    // In 3D the point is tested against the projected outline: base corners at the front, apex at
    // the middle depth.
    const TPoint p0 = o.At(base, c0), p1 = o.At(apex, Half(c0 + c1)), p2 = o.At(base, c1);
    const std::array<TPoint, 3> p{canvas.ProjectPoint(p0.X, p0.Y, StartZ()), canvas.ProjectPoint(p1.X, p1.Y, MiddleZ()),
                                  canvas.ProjectPoint(p2.X, p2.Y, StartZ())};
    return PointInsidePolygon(P, p);
  }
  TPoint q = P;
  if (view3D) {
    // Moves the point back onto the plane of the bar's front. The hit area is therefore the front
    // face, without the sides that run into the depth.
    canvas.UnprojectPoint(q.X, q.Y, StartZ());
    if (categoryOf(q) < c0 || categoryOf(q) > c1) return false;
  }
  if (style == bsEllipse) {
    const TRect r = o.Box(a, b, c0, c1);
    return PointInsideEllipse(q, r.Left, r.Top, r.Right, r.Bottom);
  }
  // The styles without a test of their own, such as arrows and diamonds, are hit anywhere between
  // their ends, both included.
  return a <= valueOf(q) && valueOf(q) <= b;
}

// ---------------------------------------------------------------- vertical bars

double TBarSeries::GetMaxY() const { return StackedMaxValue(TChartSeries::GetMaxY()); }
// The qualified call supplies the plain data range for the shared helper to widen; an unqualified
// one would call this override again without end.
double TBarSeries::GetMinY() const { return StackedMinValue(TChartSeries::GetMinY()); }
double TBarSeries::GetMaxX() const { return CategoryMax(TChartSeries::GetMaxX()); }
double TBarSeries::GetMinX() const { return CategoryMin(TChartSeries::GetMinX()); }

// A vertical bar has its category in X and its value in Y; THorizBarSeries passes the same two
// helpers the other way round.
int TBarSeries::XScreenPos(int ValueIndex) const { return CategoryPos(ValueIndex, TChartSeries::XScreenPos(ValueIndex)); }
int TBarSeries::YScreenPos(int ValueIndex) const { return ValueEndPos(ValueIndex); }

void TBarSeries::ExtraHorizMargins(int& Left, int& Right) const {
  TCustomBarSeries::ExtraHorizMargins(Left, Right);
  // Bar width needs room along the category axis, marks along the value axis, so each of the two
  // margin methods adds one of them to the base class's share.
  AddBarMargins(Left, Right);
}

void TBarSeries::ExtraVertMargins(int& Top, int& Bottom) const {
  TCustomBarSeries::ExtraVertMargins(Top, Bottom);
  AddMarkMargins(Top, Bottom);
}

bool TBarSeries::SharesZOrder() const { return MultiBar() != mbSideAll && TCustomBarSeries::SharesZOrder(); }

bool TBarSeries::DrawSeriesForward(int ValueIndex) const { return BarDrawsForward(ValueIndex); }

int TBarSeries::MarkExtentAlongBar(int ValueIndex) const {
  (void)ValueIndex;
  const TCustomAxisPanel* chart = ParentChart();
  return chart ? chart->Canvas().TextHeight("W") : 0;
}

void TBarSeries::DrawValue(int ValueIndex) { DrawBar(ValueIndex); }

void TBarSeries::DrawTickLineAt(int Position, TBarStyle Style) { DrawBarTickLine(Position, Style); }

bool TBarSeries::BarContainsPoint(int ValueIndex, const TPoint& P) const { return BarHolds(ValueIndex, P); }

// A vertical bar's mark stands above the bar end (below it for a bar
// hanging from the origin), centred on the bar, and may shift to avoid
// the marks before it.
void TBarSeries::DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) {
  if (Position) {
    TMarksCallout& callout = Marks().Callout();
    // The incoming position belongs to the bar's near edge, so half the width moves mark and arrow
    // to its middle.
    const int h = Half(barPixels_);
    int off = callout.Length() + callout.Distance();
    if (BarOriginPos(ValueIndex) < Position->ArrowFrom.Y) {
      // The bar hangs down, so the mark goes below it and has to clear its own height as well:
      // length 20, distance 5 and height 15 give -40, which the subtraction below turns into 40
      // pixels downward.
      off = -off - Position->Height;
      Position->ArrowFrom.Y += callout.Distance();
    } else {
      Position->ArrowFrom.Y -= callout.Distance();
    }
    Position->LeftTop.X += h;
    Position->LeftTop.Y -= off;
    Position->ArrowTo.X += h;
    Position->ArrowTo.Y -= off;
    Position->ArrowFrom.X += h;
    // Comes last, because it compares the finished position with the marks from the first visible
    // point up to this one.
    if (AutoMarkPosition()) Marks().AntiOverlap(FirstVisibleIndex(), ValueIndex, *Position);
  }
  TCustomBarSeries::DrawPointMark(ValueIndex, Text, Position);
}

// ---------------------------------------------------------------- horizontal bars

double THorizBarSeries::GetMaxX() const { return StackedMaxValue(TChartSeries::GetMaxX()); }
double THorizBarSeries::GetMinX() const { return StackedMinValue(TChartSeries::GetMinX()); }
double THorizBarSeries::GetMaxY() const { return CategoryMax(TChartSeries::GetMaxY()); }
double THorizBarSeries::GetMinY() const { return CategoryMin(TChartSeries::GetMinY()); }

int THorizBarSeries::YScreenPos(int ValueIndex) const { return CategoryPos(ValueIndex, TChartSeries::YScreenPos(ValueIndex)); }
int THorizBarSeries::XScreenPos(int ValueIndex) const { return ValueEndPos(ValueIndex); }

void THorizBarSeries::ExtraVertMargins(int& Top, int& Bottom) const {
  TCustomBarSeries::ExtraVertMargins(Top, Bottom);
  AddBarMargins(Top, Bottom);
}

void THorizBarSeries::ExtraHorizMargins(int& Left, int& Right) const {
  TCustomBarSeries::ExtraHorizMargins(Left, Right);
  AddMarkMargins(Left, Right);
}

bool THorizBarSeries::DrawSeriesForward(int ValueIndex) const { return BarDrawsForward(ValueIndex); }

int THorizBarSeries::MarkExtentAlongBar(int ValueIndex) const {
  auto& self = const_cast<THorizBarSeries&>(*this);
  // An index of -1, as AddMarkMargins passes it, asks for the widest visible mark; any other index
  // gives the width of that one mark.
  if (ValueIndex != -1) return self.Marks().MarkTextWidth(ValueIndex);
  int widest = 0;
  const int last = std::min(LastVisibleIndex(), Count() - 1);
  // With nothing visible the last index is -1, the loop does not run and the width stays 0.
  for (int i = std::max(FirstVisibleIndex(), 0); i <= last; ++i) widest = std::max(widest, self.Marks().MarkTextWidth(i));
  return widest;
}

void THorizBarSeries::DrawValue(int ValueIndex) { DrawBar(ValueIndex); }

void THorizBarSeries::DrawTickLineAt(int Position, TBarStyle Style) { DrawBarTickLine(Position, Style); }

bool THorizBarSeries::BarContainsPoint(int ValueIndex, const TPoint& P) const { return BarHolds(ValueIndex, P); }

// A horizontal bar's mark stands beyond the bar end (before it for a bar
// reaching left of the origin), centred on the bar; it does not shift.
void THorizBarSeries::DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) {
  if (Position) {
    TMarksCallout& callout = Marks().Callout();
    const int h = Half(barPixels_);
    int off = callout.Length() + callout.Distance();
    const bool leftward = BarOriginPos(ValueIndex) > Position->ArrowFrom.X;
    // Leftward, the mark must clear its own width too: length 20, distance 5 and width 40 give an
    // offset of -65.
    if (leftward) off = -off - Position->Width;
    Position->LeftTop.X += off + Half(Position->Width);
    Position->LeftTop.Y += h + Half(Position->Height);
    Position->ArrowTo.X += off;
    Position->ArrowTo.Y += h;
    Position->ArrowFrom.Y += h;
    Position->ArrowFrom.X += leftward ? -callout.Distance() : callout.Distance();
  }
  TCustomBarSeries::DrawPointMark(ValueIndex, Text, Position);
}

}  // namespace plotvane
