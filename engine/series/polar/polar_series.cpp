/*
 * Places points given as an angle and a radius around the centre of a disc and joins them into a
 * polygon, draws them as single spokes, or sets them on a web with one spoke per point.
 * DoBeforeDrawValues lets the first drawing series of the class paint disc and grid,
 * DrawVisibleValues adds lines, fills and pointers, and DoAfterDrawValues draws the grid when it
 * belongs in front. Point positions come from ValueToPolarPoint and ring sizes from ValueToRadii,
 * both scaled by the radius axis. Settings that drawing needs on the chart's axes go through
 * WriteAxisSetting, which records the earlier values so that GiveAxesBack can restore them.
 */
#include "engine/series/polar/polar_series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "canvas/DezConst.h"
#include "canvas/geometry.h"
#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/text_helpers.h"
#include "engine/series/line/custom_series.h"
#include "engine/series/series_marks.h"
#include "platform/base/float_format.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

constexpr double kDegToRad = M_PI / 180.0;
// The degree sign after angle labels, in UTF-8 for the glyph path and VML.
constexpr const char* kDegreeSign = "\xC2\xB0";
// More circles or spokes than this are not drawn: a grid of that many
// lines is no longer a grid.
constexpr double kMaxGridLines = 10000;

// The operands are 64 bits wide so that the sum itself cannot overflow for pixel values:
// 2147483647 + 1 is still exact when ClampToInt brings it back to an int.
int Sum(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }

// A radius in pixels as a whole number, saturated like the axes' pixels.
std::int64_t Pixels(double Value) {
  if (std::isnan(Value)) return 0;
  return Round64(Value);
}

}  // namespace

// ---------------------------------------------------------------- construction

TCustomPolarSeries::TCustomPolarSeries(TComponent* Owner) : TCircledSeries(Owner) {
  const TNotifyEvent repaint = [this](TObject*) { RedrawChart(); };
  pointer_ = std::make_unique<TSeriesPointer>(this);
  YValues().SetName("Radius");
  // While the brush is clear, FillSegmentSector returns at once and SetSeriesColor passes the
  // colour on to the pen.
  Brush().SetStyle(bsClear);
  circleLabelsFont_ = std::make_unique<TDezFont>(repaint);
  circlePen_ = std::make_unique<TChartPen>(repaint);
}

// Has to happen here, before the base destructor, while the records and the parent chart can still
// be reached.
TCustomPolarSeries::~TCustomPolarSeries() { GiveAxesBack(); }

void TCustomPolarSeries::SetParentChart(TCustomAxisPanel* Value) {
  TCircledSeries::SetParentChart(Value);
  pointer_->SetOwnerPanel(ParentChart());
}

void TCustomPolarSeries::SetActive(bool Value) {
  TCircledSeries::SetActive(Value);
  if (!Active()) GiveAxesBack();
}

void TCustomPolarSeries::RemovedFromChart() {
  // Must come before the base call: GiveAxesBack finds the axes through ParentChart, and without a
  // chart it drops the records and restores nothing.
  GiveAxesBack();
  TCircledSeries::RemovedFromChart();
}

// ---------------------------------------------------------------- what the family writes on the axes

double TCustomPolarSeries::ReadAxisSetting(const TChartAxis& Axis, TAxisSetting Setting) {
  // Yes/no settings travel as 1 and 0, so one record type with double values serves all three
  // settings and they can be compared with ==.
  switch (Setting) {
    case TAxisSetting::Increment: return Axis.Increment();
    case TAxisSetting::Inverted: return Axis.Inverted() ? 1 : 0;
    case TAxisSetting::Logarithmic: return Axis.Logarithmic() ? 1 : 0;
  }
  return 0;
}

void TCustomPolarSeries::SetAxisSetting(TChartAxis& Axis, TAxisSetting Setting, double Value) {
  switch (Setting) {
    case TAxisSetting::Increment: Axis.SetIncrement(Value); break;
    // The direction is written straight into the field: no repaint.
    case TAxisSetting::Inverted: Axis.SetInvertedQuiet(Value != 0); break;
    case TAxisSetting::Logarithmic: Axis.SetLogarithmic(Value != 0); break;
  }
}

// Finds the series that already holds the chart's axis records, or offers this one. With a shared
// list, a second polar series does not mistake a value written by the first for the user's own.
TCustomPolarSeries& TCustomPolarSeries::AxisChangesKeeper() {
  if (const TCustomAxisPanel* chart = ParentChart()) {
    for (TChartSeries* s : chart->SeriesList()) {
      auto* polar = dynamic_cast<TCustomPolarSeries*>(s);
      if (polar && !polar->axisChanges_.empty()) return *polar;
    }
  }
  return *this;
}

// Sets an axis value and remembers what to restore. With a user increment of 30, a radar of 8
// points writes 45 and records Before 30, Written 45. Going to 10 points writes 36: the axis still
// reads 45, so Before stays 30 and Written becomes 36. Had the user set 20 in between, Before
// would become 20.
void TCustomPolarSeries::WriteAxisSetting(TChartAxis& Axis, TAxisSetting Setting, double Value) {
  const double now = ReadAxisSetting(Axis, Setting);
  std::vector<TAxisChange>& changes = AxisChangesKeeper().axisChanges_;
  const auto it = std::find_if(changes.begin(), changes.end(), [&](const TAxisChange& c) {
    return c.Axis == &Axis && c.Setting == Setting;
  });
  // A value that is already in place and has no record needs none, as there is nothing to undo
  // later.
  if (it == changes.end() && now == Value) return;
  if (now != Value) SetAxisSetting(Axis, Setting, Value);
  if (it == changes.end()) {
    changes.push_back(TAxisChange{&Axis, Setting, now, Value});
    return;
  }
  // A value that someone else set since the last write is the one the
  // chart has without the family now.
  if (now != it->Written) it->Before = now;
  it->Written = Value;
}

void TCustomPolarSeries::GiveAxesBack() {
  if (axisChanges_.empty()) return;
  std::vector<TAxisChange> changes;
  // The own list is emptied first, so a later call, such as the destructor's after
  // RemovedFromChart, finds nothing to do.
  changes.swap(axisChanges_);
  TCustomAxisPanel* chart = ParentChart();
  // Nothing to give back to a chart that is going away.
  if (!chart || chart->HasState(csDestroying)) return;
  for (TChartSeries* s : chart->SeriesList()) {
    auto* polar = dynamic_cast<TCustomPolarSeries*>(s);
    if (polar && polar != this && polar->Active() && !polar->HasState(csDestroying)) {
      // It goes on drawing, and writing the same settings.
      polar->axisChanges_ = std::move(changes);
      return;
    }
  }
  // The axis is looked up by its address before it is dereferenced, since the pointer may outlive
  // the axis. If Written is 45 and the axis now reads 20, the 20 stays.
  for (const TAxisChange& c : changes) {
    // A custom axis may have gone; a setting changed since stays.
    if (chart->Axes().IndexOf(c.Axis) < 0 || ReadAxisSetting(*c.Axis, c.Setting) != c.Written) continue;
    SetAxisSetting(*c.Axis, c.Setting, c.Before);
  }
  // Needed because the direction is restored through SetInvertedQuiet, which does not repaint.
  chart->Invalidate();
}

void TCustomPolarSeries::Assign(const TPersistent& Source) {
  if (&Source == this) return;  // copied into itself: nothing changes
  RefuseAssignLoop(Source);  // before any setting of this kind is copied
  // A source of another kind still reaches the base Assign below. The axis records are not copied,
  // because they describe the axes of this series' own chart.
  if (const auto* s = dynamic_cast<const TCustomPolarSeries*>(&Source)) {
    circleLabels_ = s->circleLabels_;
    circleLabelsFont_->Assign(*s->circleLabelsFont_);
    circleLabelsInside_ = s->circleLabelsInside_;
    circleLabelsRotated_ = s->circleLabelsRotated_;
    circlePen_->Assign(*s->circlePen_);
    labelsMargin_ = s->labelsMargin_;
    clockWiseLabels_ = s->clockWiseLabels_;
    closeCircle_ = s->closeCircle_;
    pointer_->Assign(*s->pointer_);
    transparency_ = s->transparency_;
  }
  TCircledSeries::Assign(Source);
}

// ---------------------------------------------------------------- properties

TChartAxis* TCustomPolarSeries::RadiusAxis() const { return ParentChart() ? VertAxisObject() : nullptr; }
TChartAxis* TCustomPolarSeries::AngleAxis() const { return ParentChart() ? HorizAxisObject() : nullptr; }

// Degrees between two spokes. A missing axis or an increment of 0 counts as 10, which makes 36
// spokes.
double TCustomPolarSeries::AngleIncrement() const {
  const TChartAxis* axis = AngleAxis();
  if (!axis || axis->Increment() == 0) return 10;
  return axis->Increment();
}

// Writes straight to the axis without a record, so GiveAxesBack treats the value as the chart's
// own and leaves it.
void TCustomPolarSeries::SetAngleIncrement(double Value) {
  if (TChartAxis* axis = AngleAxis()) axis->SetIncrement(Value);
}

double TCustomPolarSeries::RadiusIncrement() const {
  const TChartAxis* axis = RadiusAxis();
  return axis ? axis->Increment() : 0;
}

void TCustomPolarSeries::SetRadiusIncrement(double Value) {
  if (TChartAxis* axis = RadiusAxis()) axis->SetIncrement(Value);
}

void TCustomPolarSeries::SetSeriesColor(TColor Value) {
  TCircledSeries::SetSeriesColor(Value);
  // An unfilled series shows only its outline, so the outline takes the new colour. With a filled
  // brush the pen keeps its own.
  if (Brush().Style() == bsClear) Pen().SetColor(Value);
}

// ---------------------------------------------------------------- positions

TPoint TCustomPolarSeries::ValueToPolarPoint(double Angle, double Value, int RX, int RY) const {
  // Turns a value into a distance from the centre, then into a pixel. With a linear range of 0 to
  // 100, both radii 200, no rotation and angle 90, the value 50 gives 50 * 200 / 100 = 100, a
  // point 100 pixels above the centre. On an inverted axis the distance is measured from the
  // maximum, so 25 gives 150. A missing axis, an empty range or a NaN gives the centre.
  const TPoint centre{CentreX(), CentreY()};
  const TChartAxis* axis = RadiusAxis();
  if (!axis) return centre;
  const double lo = axis->Minimum(), hi = axis->Maximum();
  const double a = axis->Inverted() ? hi - Value : Value - lo;
  if (hi == lo || std::isnan(a)) return centre;
  const bool logarithmic = axis->Logarithmic();
  double span = 0, part = 0;
  if (logarithmic) {
    // Logarithms of values at or below 0 do not exist: such a point, or any
    // point on such a range, sits at the centre.
    if (a <= 0 || Value <= 0 || lo <= 0 || hi <= 0) return centre;
    // The share of the radius is a ratio of logarithms: on a range of 1 to 1000 the value 10 lies
    // a third of the way out, so a radius of 300 gives 100.
    span = std::log(hi) - std::log(lo);
    part = axis->Inverted() ? std::log(hi) - std::log(Value) : std::log(Value) - std::log(lo);
  } else if (a < 0) {
    return centre;
  }
  // The radius in pixels for a full-scale radius R. Near the largest
  // doubles a x R overflows where a / (Maximum - Minimum) does not.
  const auto radius = [&](int R) {
    if (logarithmic) return static_cast<double>(Pixels(R / span * part));
    const double r = a * R / (hi - lo);
    return std::isinf(r) ? a / (hi - lo) * R : r;
  };
  double rx = radius(RX), ry = radius(RY);
  // An infinite distance over an infinite span gives NaN, which has no pixel.
  if (std::isnan(rx) || std::isnan(ry)) return centre;
  // A point far beyond the range stays on its own spoke: its radii shrink
  // together to the farthest the device takes from the centre, so that the
  // clip cuts its lines where they leave the chart.
  const int limit = EngineMaxDrawCoordinate();
  const double room =
      std::max(0.0, limit - std::max(std::fabs(static_cast<double>(centre.X)), std::fabs(static_cast<double>(centre.Y))));
  // Measured from the series' own radii and not from RX and RY, because XScreenPos and YScreenPos
  // each pass one radius twice. With radii 200 and 100 and a room of 1000, a point too far in both
  // calls gets 1000 and 500, which keeps the 2:1 shape of the disc.
  const double full = std::max(std::fabs(static_cast<double>(RadiusX())), std::fabs(static_cast<double>(RadiusY())));
  if (std::max(std::fabs(rx), std::fabs(ry)) > room && full > 0) {
    rx = std::copysign(room * std::fabs(static_cast<double>(RX)) / full, rx);
    ry = std::copysign(room * std::fabs(static_cast<double>(RY)) / full, ry);
  }
  // Angle is in degrees and RotationRad in radians. The sine is negated because pixel rows grow
  // downward, so angles run counter-clockwise.
  const double t = RotationRad() + Angle * kDegToRad;
  return TPoint{PixelAt(centre.X, std::cos(t) * rx, limit), PixelAt(centre.Y, -(std::sin(t) * ry), limit)};
}

// Only X of the result is used, so the horizontal radius is passed for both; YScreenPos does the
// same with the vertical one.
int TCustomPolarSeries::XScreenPos(int ValueIndex) const {
  return ValueToPolarPoint(XValueAt(ValueIndex), YValues().Value(ValueIndex), RadiusX(), RadiusX()).X;
}

int TCustomPolarSeries::YScreenPos(int ValueIndex) const {
  return ValueToPolarPoint(XValueAt(ValueIndex), YValues().Value(ValueIndex), RadiusY(), RadiusY()).Y;
}

TPoint TCustomPolarSeries::PointOf(int ValueIndex) const { return {XScreenPos(ValueIndex), YScreenPos(ValueIndex)}; }

// Radii of the ring at V: on a range of 0 to 100 with radii 200 and 100, V = 25 gives 50 and 25. A
// missing axis or a range of no width leaves both at 0.
void TCustomPolarSeries::ValueToRadii(double V, int& RX, int& RY) const {
  const TChartAxis* axis = RadiusAxis();
  RX = RY = 0;
  if (!axis || axis->Maximum() == axis->Minimum()) return;
  const double t = (V - axis->Minimum()) / (axis->Maximum() - axis->Minimum());
  RX = ClampToInt(Pixels(RadiusX() * t));
  RY = ClampToInt(Pixels(t * RadiusY()));
}

// ---------------------------------------------------------------- order in the chart

namespace {

// A series of the class that will really draw: active with points.
bool Draws(const TChartSeries& S) { return S.Active() && S.Count() > 0; }

}  // namespace

// Picks the one series that paints the shared disc. Inactive or empty series are passed over, so
// the next one that draws takes over; a series that does not draw itself gets false.
bool TCustomPolarSeries::IsFirstOfClass() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return false;
  for (const TChartSeries* s : chart->SeriesList()) {
    if (IsClassOf(*s) && Draws(*s)) return s == this;
  }
  return false;
}

bool TCustomPolarSeries::HasLaterOfClass() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return false;
  bool after = false;
  for (const TChartSeries* s : chart->SeriesList()) {
    if (s == this) {
      after = true;
      continue;
    }
    if (after && IsClassOf(*s) && Draws(*s)) return true;
  }
  return false;
}

bool TCustomPolarSeries::GridBehindValues() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return true;
  // When a 3D view that is not orthogonal shows the face at full depth, front and back change
  // places, so the choice between drawing the grid before or after the values is flipped.
  bool behind = chart->AxisBehind();
  if (chart->View3D() && !chart->View3DOptions().Orthogonal() && chart->IsDepthFaceVisible(chart->TotalDepth3D()))
    behind = !behind;
  return behind;
}

// ---------------------------------------------------------------- one drawing

void TCustomPolarSeries::DoBeforeDrawValues() {
  TCircledSeries::DoBeforeDrawValues();
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Only the first drawing series narrows the rectangle, otherwise each further polar series would
  // shrink the disc again.
  const bool first = IsFirstOfClass();
  if (first && circleLabels_ && !circleLabelsInside_) {
    TCanvas3D& canvas = chart->Canvas();
    canvas.ApplyFont(*circleLabelsFont_);
    // Room for the labels around the disc: with a text height of 14 and a width of 20 for "360",
    // the rectangle loses 16 at top and bottom and 20 at each side.
    const std::int64_t dy = static_cast<std::int64_t>(canvas.TextHeight("W")) + 2;
    const std::int64_t dx = canvas.TextWidth("360");
    TRect r = chart->ChartRect();
    r.Top = Sum(r.Top, dy);
    r.Bottom = Sum(r.Bottom, -dy);
    r.Left = Sum(r.Left, dx);
    r.Right = Sum(r.Right, -dx);
    chart->SetChartRect(r);
  }
  // The base step runs again after the rectangle may have changed, so what it derives from
  // ChartRect fits the narrowed one.
  TCircledSeries::DoBeforeDrawValues();
  // Background before grid, as a filled disc would cover the lines.
  if (first) {
    DrawPolarBackground();
    if (GridBehindValues()) DrawPolarGrid();
  }
}

void TCustomPolarSeries::DoAfterDrawValues() {
  // A grid in front waits for the last series of the class that draws, so that no later polygon
  // covers it.
  if (ParentChart() && !GridBehindValues() && !HasLaterOfClass() && Draws(*this)) DrawPolarGrid();
  TCircledSeries::DoAfterDrawValues();
}

void TCustomPolarSeries::ApplyPolarPen(int ValueIndex) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  if (Pen().Visible()) {
    TColor colour = Pen().Color();
    // Index -1 stands for the series as a whole, as in the legend, and uses the series colour even
    // when the pen has one of its own.
    if (ValueIndex == -1)
      colour = SeriesColor();
    else if (colour == clDefault)
      colour = PointColor(ValueIndex);
    canvas.ApplyPenColor(Pen(), colour);
  } else {
    // A hidden pen is set to clear, so the pen left by earlier drawing does not outline the shapes
    // that follow.
    canvas.Pen().SetStyle(psClear);
  }
  canvas.SetBackgroundMode(cbmTransparent);
}

namespace {

// Null points (no colour, or no finite radius) are gaps in the polygon.
bool IsGap(const TChartSeries& S, int Index) {
  // An angle that is NaN or infinite makes a gap as well.
  return S.IsNullPoint(Index) || !std::isfinite(S.YValues().Value(Index)) || !std::isfinite(S.XValueAt(Index));
}

}  // namespace

bool TCustomPolarSeries::AnyPointBeyondRange() const {
  const TChartAxis* axis = RadiusAxis();
  if (!axis) return false;
  // The test for i >= 0 ends the loop at once when there is no visible point and the first index
  // is -1.
  for (int i = FirstVisibleIndex(); i <= LastVisibleIndex() && i >= 0; ++i) {
    if (IsGap(*this, i)) continue;
    const double v = YValues().Value(i);
    // Beyond the rim means below the minimum on an inverted axis. Values past the other end are
    // put at the centre by ValueToPolarPoint and need no clip.
    if (axis->Inverted() ? v < axis->Minimum() : v > axis->Maximum()) return true;
  }
  return false;
}

void TCustomPolarSeries::DrawVisibleValues() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Points beyond the radius range run out of the disc along their spokes:
  // their lines are cut at the chart's edge, as points off an axis are.
  const bool clip = chart->ClipPoints() && AnyPointBeyondRange();
  if (clip) chart->ClipToChart();
  // Also covers the early return for a hidden pointer.
  TScopeExit unclip([&] {
    if (clip) chart->UnclipChart();
  });
  TCircledSeries::DrawVisibleValues();
  if (!pointer_->Visible()) return;
  TCanvas3D& canvas = chart->Canvas();
  // Pointers get a pass of their own after the lines, so that no later segment or fill covers
  // them.
  for (int i = FirstVisibleIndex(); i <= LastVisibleIndex() && i >= 0; ++i) {
    if (IsGap(*this, i)) continue;
    const TColor colour = PointColor(i);
    pointer_->ApplyToCanvas(canvas, colour);
    const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, i) : pointer_->Style();
    pointer_->DrawStyleAt(XScreenPos(i), YScreenPos(i), style, colour);
  }
}

void TCustomPolarSeries::DrawValue(int ValueIndex) {
  if (IsGap(*this, ValueIndex)) return;
  const int x = XScreenPos(ValueIndex), y = YScreenPos(ValueIndex);
  ApplyPolarPen(ValueIndex);
  DrawPolarSegment(ValueIndex, x, y);
  // Stored only after the segment is drawn, since DrawPolarSegment reads these fields as the start
  // of the line.
  lastPointX_ = x;
  lastPointY_ = y;
}

void TCustomPolarSeries::DrawPolarSegment(int ValueIndex, int X, int Y) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  // The first point, or the first after a gap, starts the line.
  if (ValueIndex == FirstVisibleIndex() || IsGap(*this, ValueIndex - 1)) {
    canvas.MoveTo3D(X, Y, StartZ());
  } else if (X != lastPointX_ || Y != lastPointY_) {
    // The fill comes before the line so that the line lies on top. A point on the same pixel as
    // the last one needs neither.
    FillSegmentSector(ValueIndex, {lastPointX_, lastPointY_}, {X, Y});
    canvas.LineTo3D(X, Y, StartZ());
  }
  // Closes the polygon from the last visible point back to point 0. A single point has nothing to
  // close, and a gap at either end leaves it open: a last point that is a gap never gets here,
  // because DrawValue has already returned.
  if (ValueIndex == LastVisibleIndex() && closeCircle_ && ValueIndex > 0 && !IsGap(*this, 0)) {
    if (ColorEachPoint() && Brush().Style() != bsClear) canvas.ApplyPenColor(canvas.Pen(), PointColor(0));
    lastPointX_ = X;
    lastPointY_ = Y;
    const TPoint target = PointOf(0);
    FillSegmentSector(ValueIndex, {X, Y}, target);
    canvas.LineTo3D(target.X, target.Y, StartZ());
  }
}

// Replaces the joined polygon by one line from the centre to the point, so neighbours, gaps and
// closing play no part here.
void TPolarBarSeries::DrawPolarSegment(int ValueIndex, int X, int Y) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart || IsNullPoint(ValueIndex)) return;
  TCanvas3D& canvas = chart->Canvas();
  canvas.ApplyPenColor(Pen(), PointColor(ValueIndex));
  canvas.Line3D(CentreX(), CentreY(), X, Y, StartZ());
}

// The pen is cleared so that the two edges running to the centre are not drawn, then put back
// because callers go on to draw the outer edge with it.
void TCustomPolarSeries::FillCentreTriangle(const TPoint& A, const TPoint& B, int Z) {
  TCanvas3D& canvas = ParentChart()->Canvas();
  const TPenStyle style = canvas.Pen().Style();
  canvas.Pen().SetStyle(psClear);
  TScopeExit restore([&] { canvas.Pen().SetStyle(style); });
  canvas.TriangleAtDepth(A, B, TPoint{CentreX(), CentreY()}, Z);
}

void TCustomPolarSeries::FillSegmentSector(int ValueIndex, const TPoint& From, const TPoint& To) {
  if (Brush().Style() == bsClear) return;
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  chart->ApplyContrastBrush(PointColor(ValueIndex), Brush(), Brush().Color());
  if (transparency_ > 0) {
    // The blend covers the sector's own bounds only.
    const std::array<TPoint, 3> corners{canvas.ProjectPoint(From.X, From.Y, StartZ()),
                                        canvas.ProjectPoint(To.X, To.Y, StartZ()),
                                        canvas.ProjectPoint(CentreX(), CentreY(), StartZ())};
    // The triangle has to be drawn between BeginBlend and EndBlend; the blend object is handed
    // back by move.
    std::unique_ptr<TDezBlend> blend = canvas.BeginBlend(BoundsOfPoints(corners), transparency_);
    FillCentreTriangle(From, To, StartZ());
    canvas.EndBlend(std::move(blend));
  } else {
    FillCentreTriangle(From, To, StartZ());
  }
  // Sets the pen again after the brush work, because the caller draws the outer line next.
  ApplyPolarPen(ValueIndex);
}

void TCustomPolarSeries::DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) {
  if (Position) Marks().ApplyArrowLength(*Position);
  TCircledSeries::DrawPointMark(ValueIndex, Text, Position);
}

// ---------------------------------------------------------------- background and grid

void TCustomPolarSeries::DrawPolarCircle(int RX, int RY, int Z) {
  TCanvas3D& canvas = ParentChart()->Canvas();
  // Without spokes a ring is an ellipse. With spokes it is a polygon with one corner per spoke,
  // spaced by the angle increment: 5 spokes stand 72 degrees apart.
  if (spokeCount_ <= 0) {
    canvas.Ellipse3D(Sum(CentreX(), -static_cast<std::int64_t>(RX)), Sum(CentreY(), -static_cast<std::int64_t>(RY)),
                     Sum(CentreX(), RX), Sum(CentreY(), RY), Z);
    return;
  }
  const double step = AngleIncrement() * kDegToRad;
  if (canvas.Brush().Style() == bsClear) {
    // An unfilled web is one line through its corners: a web of many
    // spokes is drawn once per circle, not once per segment.
    std::vector<TPoint>& web = webPoints_;
    // One entry more than there are spokes, so the line ends where it began: with 5 spokes, k = 5
    // is 360 degrees. The vector is a member, so its memory is reused from ring to ring.
    web.resize(static_cast<std::size_t>(spokeCount_) + 1);
    for (int k = 0; k <= spokeCount_; ++k) web[static_cast<std::size_t>(k)] = PointAtAngle(k * step, RX, RY);
    canvas.Polyline3D(web, Z);
    return;
  }
  TPoint p = PointAtAngle(0, RX, RY);
  canvas.MoveTo3D(p.X, p.Y, Z);
  // A filled web is built from triangles to the centre. At k = 0 both outer corners are the same
  // point, so the first triangle is empty and the last one closes the web.
  for (int k = 0; k <= spokeCount_; ++k) {
    const TPoint q = PointAtAngle(k * step, RX, RY);
    FillCentreTriangle(p, q, Z);
    canvas.LineTo3D(q.X, q.Y, Z);
    p = q;
  }
}

void TCustomPolarSeries::DrawPolarBackground() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  if (HasCircleBackColor()) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ResolveCircleBackColor());
  } else {
    canvas.Brush().SetStyle(bsClear);
  }
  const TBackImage* image = chart->BackImageIfAny();
  if (image && image->Graphic() && chart->BackImageInside() &&
      (!chart->View3D() || chart->View3DOptions().Orthogonal())) {
    const TRect& d = DiscRect();
    TRect r{Sum(d.Left, 1), Sum(d.Top, 1), Sum(d.Right, 1), Sum(d.Bottom, 1)};
    const int depth = chart->View3D() ? chart->TotalDepth3D() : 0;
    canvas.ClipToEllipse(chart->View3D() ? canvas.ProjectRect(r, depth) : r, false);
    // Ends with this block, so the disc's outline below is drawn without the clip.
    TScopeExit unclip([&] { canvas.RemoveClip(); });
    chart->DrawBackImage(r, depth);
  }
  canvas.ApplyPen(*circlePen_);
  DrawPolarCircle(DiscWidth() / 2, DiscHeight() / 2, EndZ());
  if (CircleGradient().Visible()) DrawCircleBackground();
}

void TCustomPolarSeries::DrawCircleBackground() {
  if (spokeCount_ <= 0) {
    TCircledSeries::DrawCircleBackground();
    return;
  }
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  const double step = AngleIncrement() * kDegToRad;
  // No repeated first corner here, unlike the closed line in DrawPolarCircle.
  std::vector<TPoint> corners(static_cast<std::size_t>(spokeCount_));
  for (int k = 0; k < spokeCount_; ++k) {
    TPoint p = PointAtAngle(k * step, DiscWidth() / 2, DiscHeight() / 2);
    if (chart->View3D()) p = canvas.ProjectPoint(p.X, p.Y, chart->TotalDepth3D());
    corners[static_cast<std::size_t>(k)] = p;
  }
  canvas.ClipToPolygon(corners, spokeCount_);
  TScopeExit unclip([&] { canvas.RemoveClip(); });
  CircleGradient().Draw(canvas, BoundsOfPoints(corners));
}

namespace {

// The brush is cleared so that a ring does not fill over what lies beneath it. A grid without a
// colour of its own is drawn in grey.
void ApplyGridPen(TCanvas3D& Canvas, const TChartAxis& Axis) {
  Canvas.Brush().SetStyle(bsClear);
  Canvas.SetBackgroundMode(cbmTransparent);
  const TChartPen& grid = Axis.Grid();
  Canvas.ApplyPenColor(grid, grid.Color() == clDefault ? TColor{0x808080} : grid.Color());
}

}  // namespace

void TCustomPolarSeries::DrawPolarGrid() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  chart->DoBeforeDrawAxes();
  DrawAngleGrid();
  DrawRadiusGrid();
  if (chart->AxisVisible()) DrawRadialAxes();
}

void TCustomPolarSeries::DrawAngleGrid() {
  TChartAxis* axis = AngleAxis();
  if (!axis || !(axis->Grid().Visible() || circleLabels_)) return;
  double step = axis->Increment();
  // Written as a negated test so that NaN falls back to 10 too, along with zero and negative
  // steps.
  if (!(step > 0)) step = 10;
  // A radar keeps one spoke per point; a polar step from the axis is held
  // to a grid that can be drawn.
  if (spokeCount_ <= 0 && 360 / step >= kMaxGridLines) return;
  TCanvas3D& canvas = ParentChart()->Canvas();
  ApplyGridPen(canvas, *axis);
  // Spokes closer than a pixel at the rim would draw one line many times
  // over (a radar of many points).
  TPoint last{CentreX(), CentreY()};
  for (int n = 0;; ++n) {
    const double angle = n * step;
    // The margin absorbs rounding: seven steps of 360 / 7 may come out a hair below 360 and would
    // draw the first spoke and its label again. Multiplying n by the step keeps errors from adding
    // up.
    if (!(angle < 360 - 1e-12)) break;
    if (circleLabels_) {
      DrawCircleLabel(n, angle);
      ApplyGridPen(canvas, *axis);
    }
    if (axis->Grid().Visible()) {
      const TPoint p = PointAtAngle(angle * kDegToRad, RadiusX(), RadiusY());
      // The label has been drawn by now, so only the repeated line is left out.
      if (n > 0 && p.X == last.X && p.Y == last.Y) continue;
      canvas.Line3D(CentreX(), CentreY(), p.X, p.Y, EndZ());
      last = p;
    }
  }
}

void TCustomPolarSeries::DrawRadiusGrid() {
  TChartAxis* axis = RadiusAxis();
  if (!axis || !axis->Grid().Visible()) return;
  TCanvas3D& canvas = ParentChart()->Canvas();
  double inc = axis->LabelStep();
  // A label step that is not positive is replaced by the axis's label increment; if that is not
  // positive either, no rings are drawn.
  if (!(inc > 0)) {
    canvas.ApplyFont(axis->LabelsFont());
    inc = axis->LabelIncrement();
  }
  if (!(inc > 0)) return;
  const double lo = axis->Minimum(), hi = axis->Maximum();
  const double v = hi / inc;
  // Refuses grids too dense to draw: a range of 0 to 1000 with a step of 0.05 would need 20000
  // rings. The negated comparisons reject NaN as well.
  if (!(std::fabs(v) < 2147483647.0) || !(std::fabs((hi - lo) / inc) < kMaxGridLines)) return;
  ApplyGridPen(canvas, *axis);
  // The rings stand where the radius labels do: whole multiples of the
  // increment, the end of a range that ends on a step included.
  const bool ends = axis->LabelsOnAxis();
  axis->ForEachLinearLabelValue(lo, hi, inc, [&](double value) {
    int rx, ry;
    ValueToRadii(value, rx, ry);
    // Without labels on the axis the ends have none, and so no ring.
    if (!ends && (ry <= 0 || ry >= RadiusY())) return;
    // Cleared for each ring because DrawPolarCircle takes its single-line path only with a clear
    // brush.
    canvas.Brush().SetStyle(bsClear);
    DrawPolarCircle(rx, ry, EndZ());
  });
}

void TCustomPolarSeries::DrawRadialAxes() {
  TCustomAxisPanel* chart = ParentChart();
  TChartAxis* radius = RadiusAxis();
  if (!radius) return;
  // The axes drawn below use the range and increment of the radius axis, not their own.
  const double lo = radius->Minimum(), hi = radius->Maximum(), inc = radius->Increment();
  const int cx = CentreX(), cy = CentreY();
  // Outward is +1 (right or down) or -1 (left or up).
  const auto draw = [&](TChartAxis& axis, int linePos, int outward, int start, int end) {
    WriteAxisSetting(axis, TAxisSetting::Logarithmic, radius->Logarithmic() ? 1 : 0);
    // Labels and title are stacked away from the axis line: at 300 with outward -1, ticks of 6 and
    // a label band of 20, they stand at 294 and 274.
    const int labels = Sum(linePos, static_cast<std::int64_t>(outward) * axis.TickAxisSize());
    const int title = Sum(labels, static_cast<std::int64_t>(outward) * axis.LabelsBandSize());
    axis.DrawAtPositionsWithRange(labels, title, linePos, false, lo, hi, inc, start, end);
  };
  // The left and top axes are drawn inverted for the moment; the user's own
  // setting comes back on every way out.
  const auto drawInverted = [&](TChartAxis& axis, int linePos, int outward, int start, int end) {
    // These two axes run down or left from the centre. Inverting them puts the minimum at the
    // centre, where the right and bottom axes have it without help.
    const bool saved = axis.Inverted();
    axis.SetInvertedQuiet(true);
    TScopeExit restore([&] { axis.SetInvertedQuiet(saved); });
    draw(axis, linePos, outward, start, end);
  };
  if (TChartAxis* right = chart->RightAxis(); right && right->Visible()) {
    if (spokeCount_ > 0) WriteAxisSetting(*right, TAxisSetting::Inverted, chart->LeftAxis()->Inverted() ? 1 : 0);
    draw(*right, cx, +1, Sum(cy, -static_cast<std::int64_t>(RadiusY())), cy);
  }
  // A web shows only the axis that runs up from the centre.
  if (spokeCount_ > 0) return;
  if (TChartAxis* left = chart->LeftAxis(); left && left->Visible())
    drawInverted(*left, cx, -1, cy, Sum(cy, RadiusY()));
  if (TChartAxis* top = chart->TopAxis(); top && top->Visible())
    drawInverted(*top, cy, -1, Sum(cx, -static_cast<std::int64_t>(RadiusX())), cx);
  if (TChartAxis* bottom = chart->BottomAxis(); bottom && bottom->Visible())
    draw(*bottom, cy, +1, cx, Sum(cx, RadiusX()));
}

std::string TCustomPolarSeries::FormatAngleLabel(int Index, double Angle) const {
  (void)Index;
  // Clockwise labels count backwards: 30 reads 330. Angle 0 would read 360 and is shown as 0.
  double v = clockWiseLabels_ ? 360 - Angle : Angle;
  if (v == 360) v = 0;
  return FloatToStr(v) + kDegreeSign;
}

void TCustomPolarSeries::DrawCircleLabel(int Index, double Angle) {
  TCanvas3D& canvas = ParentChart()->Canvas();
  canvas.ApplyFont(*circleLabelsFont_);
  const int h = canvas.TextHeight("W");
  if (Angle >= 360) Angle -= 360;
  const std::string text = FormatAngleLabel(Index, Angle);
  std::int64_t rx = RadiusX(), ry = RadiusY();
  int m = labelsMargin_;
  // Inside labels start three spaces and one text height within the rim, and the margin's sign is
  // turned so that a positive margin still moves them away from the rim.
  if (circleLabelsInside_) {
    rx -= canvas.TextWidth("   ");
    ry -= h;
    m = -labelsMargin_;
  }
  // The margin is a percentage of the radius: 10 outside a radius of 200 puts the label at 220.
  const double f = m / 100.0;
  rx += Round64(rx * f);
  ry += Round64(f * ry);
  TPoint p = PointAtAngle(Angle * kDegToRad, ClampToInt(rx), ClampToInt(ry));
  double a = Angle + RotationAngle();
  if (circleLabelsRotated_) {
    // Shifts the text by half its height across the spoke, so that the spoke points at its middle:
    // at 0 degrees with a height of 14 it moves up by 7.
    const int s = (a <= 90 || a >= 270) ? -1 : 1;
    p.X = Sum(p.X, s * Round64(std::sin(a * kDegToRad) * h / 2));
    p.Y = Sum(p.Y, s * Round64(std::cos(a * kDegToRad) * h / 2));
    if (a >= 360) a -= 360;
    double angle;
    // Labels on the left half are turned by another 180 degrees and right-aligned so they do not
    // stand upside down: 135 is drawn at 315.
    if (a <= 90 || a >= 270) {
      canvas.SetTextAlign(ta_Left);
      angle = a;
    } else {
      canvas.SetTextAlign(ta_Right);
      angle = a + 180;
    }
    canvas.RotatedTextOut3D(p.X, p.Y, EndZ(), text, angle);
    return;
  }
  if (a >= 360) a -= 360;
  // Upright text hangs down from its position, so it is raised by half its height at the sides and
  // by its full height above the centre; below the centre it stays.
  if (a == 0 || a == 180)
    p.Y = Sum(p.Y, -static_cast<std::int64_t>(h / 2));
  else if (a > 0 && a < 180)
    p.Y = Sum(p.Y, -static_cast<std::int64_t>(h));
  int align;
  if (a == 90 || a == 270) {
    align = ta_Center;
  } else {
    // True on the right half of the disc. Text outside starts at the point there and ends at it on
    // the left half; inside labels swap this so that they grow toward the centre.
    const bool left = a <= 90 || a >= 270;
    align = (left != circleLabelsInside_) ? ta_Left : ta_Right;
  }
  canvas.SetTextAlign(align);
  const int w = canvas.TextWidth("0") / 2;
  if (a == 0) p.X = Sum(p.X, w);
  if (a == 180) p.X = Sum(p.X, -static_cast<std::int64_t>(w));
  canvas.TextOut3D(p.X, p.Y, EndZ(), text);
}

// ---------------------------------------------------------------- hit test and legend

int TCustomPolarSeries::PointIndexAt(int X, int Y) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart || FirstVisibleIndex() < 0 || LastVisibleIndex() < FirstVisibleIndex() || !pointer_->Visible()) return -1;
  // Brings the screen position to the depth at which the points are drawn, so both can be
  // compared.
  chart->Canvas().UnprojectPoint(X, Y, StartZ());
  // The first match in index order wins. The comparison is strict, so a size of 4 accepts offsets
  // of -3 to 3, and it is done in 64 bits because positions may lie far off the chart.
  for (int i = FirstVisibleIndex(); i <= LastVisibleIndex(); ++i) {
    if (IsGap(*this, i)) continue;
    if (std::abs(static_cast<std::int64_t>(XScreenPos(i)) - X) < pointer_->HorizSize() &&
        std::abs(static_cast<std::int64_t>(YScreenPos(i)) - Y) < pointer_->VertSize())
      return i;
  }
  return -1;
}

void TCustomPolarSeries::PaintLegendShape(int ValueIndex, const TRect& Rect) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  const bool line = Pen().Visible();
  if (line) {
    ApplyPolarPen(ValueIndex);
    chart->Canvas().HorizontalLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
  }
  if (pointer_->Visible()) {
    const TColor colour = ValueIndex == -1 ? SeriesColor() : PointColor(ValueIndex);
    TCustomSeries::DrawLegendPointer(*pointer_, colour, Rect, line);
  }
  // With neither line nor pointer the entry would stay empty, so the base shape is drawn instead.
  if (!line && !pointer_->Visible()) TCircledSeries::PaintLegendShape(ValueIndex, Rect);
}

// ---------------------------------------------------------------- radar

void TRadarSeries::PrepareToDraw() {
  TCustomPolarSeries::PrepareToDraw();
  SetRotationAngle(90);
  const TCustomAxisPanel* chart = ParentChart();
  // The spokes follow the chart's point count, not this series' own, so several radars share one
  // web. Being above 0, the count also switches rings and background from ellipses to polygons.
  SetSpokeCount(chart ? chart->MaxActiveSeriesPoints() : 0);
  if (TChartAxis* axis = AngleAxis(); axis && SpokeCount() > 0)
    WriteAxisSetting(*axis, TAxisSetting::Increment, 360.0 / SpokeCount());
}

// The angle comes from the point's position in the list and not from a stored X. With 5 spokes and
// 5 points, index 1 is at 72 degrees; with clockwise labels it becomes index 3, at 216. Before the
// spokes are counted the result is 0.
double TRadarSeries::XValueAt(int Index) const {
  if (ClockWiseLabels()) Index = Count() - 1 - Index;
  if (SpokeCount() <= 0) return 0;
  return 360.0 / SpokeCount() * Index;
}

std::string TRadarSeries::FormatAngleLabel(int Index, double Angle) const {
  (void)Angle;
  // Mirrors the index just as XValueAt does, so each label stays with its point: with 5 points,
  // spoke 3 shows the label of point 1.
  if (ClockWiseLabels()) Index = Count() - 1 - Index;
  std::string label = Index >= 0 && Index < Count() ? Labels().GetLabel(Index) : std::string();
  return label.empty() ? IntToString(Index) : label;
}

// ---------------------------------------------------------------- gallery and samples

void TCustomPolarSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  TCircledSeries::ListGalleryStyles(Adder);
  // The order must match cases 1 to 6 of ApplyGalleryStyle, from "No Point" as 1 to "No Circle" as
  // 6.
  for (const char* name : {"No Point", "No Line", "Filled", "Labels", "No Border", "No Circle"}) Adder(name);
}

void TCustomPolarSeries::ApplyGalleryStyle(int Index) {
  switch (Index) {
    case 1: pointer_->SetVisible(false); break;
    case 2: Pen().SetVisible(false); break;
    case 3: Brush().SetStyle(bsSolid); break;
    case 4: SetCircleLabels(true); break;
    case 5: pointer_->Pen().SetVisible(false); break;
    case 6: circlePen_->SetVisible(false); break;
    default: break;
  }
}

void TCustomPolarSeries::PrepareForGallery(bool Enabled) {
  TCircledSeries::PrepareForGallery(Enabled);
  SetCircled(true);
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  chart->BottomAxis()->SetIncrement(90);
  chart->SetChart3DPercent(5);
  chart->RightAxis()->SetLabels(false);
  chart->TopAxis()->SetLabels(false);
  TView3DOptions& view = chart->View3DOptions();
  view.SetOrthogonal(false);
  view.SetElevation(360);
  view.SetZoom(90);
}

void TCustomPolarSeries::AddRandomValues(int Count, bool OnlyMain) {
  (void)OnlyMain;
  if (Count <= 0) return;
  // Spreads the points evenly over the circle and ends on the full turn: a count of 4 gives 90,
  // 180, 270 and 360.
  for (int k = 1; k <= Count; ++k) AddXY(360.0 / Count * k, 1 + SampleRandom().Next(1000));
}

void TRadarSeries::AddRandomValues(int Count, bool OnlyMain) {
  (void)OnlyMain;
  static constexpr std::array<DezMessage, 5> labels{DezMessage::SampleCars, DezMessage::SamplePhones,
                                                    DezMessage::SampleTables, DezMessage::SampleMonitors,
                                                    DezMessage::SampleLamps};
  // No angle is passed, since XValueAt derives it from the index. The five labels repeat from the
  // sixth point on.
  for (int i = 0; i < Count; ++i)
    Add(SampleRandom().Next(1000), DezMsg(labels[static_cast<std::size_t>(i % 5)]), clDefault);
}

void TRadarSeries::PrepareForGallery(bool Enabled) {
  TCustomPolarSeries::PrepareForGallery(Enabled);
  FillRandomSamples(5);
}

}  // namespace plotvane
