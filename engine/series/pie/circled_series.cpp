/*
 * Works out the disc a circled series is drawn in and shares the chart's 3D view among such
 * series. For a drawing, DoBeforeDrawValues starts from the chart rectangle, leaves room for marks
 * or copies a sibling's disc, can make it round, and ends in CalcRadii so that rectangle, sizes,
 * centre and radii agree. PointAtAngle then turns angles into pixels from that state. Joining,
 * leaving, activating and destroying pass through the view methods: holdsView_ marks the series
 * taking part, and savedView_ sits with one of them.
 */
#include "engine/series/pie/circled_series.h"

#include <cmath>
#include <cstdint>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/chart/custom_chart.h"
#include "engine/series/series_marks.h"
#include "platform/base/rounding.h"
#include "platform/controls/screen.h"

namespace plotvane {

namespace {
// Pixel sums and differences saturate like the axes' pixels.
int Sum(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }
}  // namespace

TCircledSeries::TCircledSeries(TComponent* Owner) : TChartSeries(Owner) {
  SetCalcVisiblePoints(false);
  XValues().SetName(DezMsg(DezMessage::ValuesAngle));
  circleGradient_ = std::make_unique<TDezGradient>([this](TObject*) { RedrawChart(); });
}

TCircledSeries::~TCircledSeries() {
  // The state has to be set first: SaveChart3DView(true) on an active series that is not being
  // destroyed takes the view instead of giving it back.
  SetState(csDestroying, true);
  SaveChart3DView(true);
  // A view still kept (the chart is going away) goes with the series.
  savedView_.reset();
  holdsView_ = false;
}

// ---------------------------------------------------------------- properties

template <class F>
void TCircledSeries::ForFamily(F&& Visit) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) {
    Visit(*this);
    return;
  }
  const std::vector<TChartSeries*> list = chart->SeriesList();
  bool seen = false;
  for (TChartSeries* s : list) {
    // Its class is this series' class or an ancestor of it.
    auto* c = dynamic_cast<TCircledSeries*>(s);
    if (!c || !c->IsClassOf(*this)) continue;
    seen = seen || c == this;
    Visit(*c);
  }
  // A series that names a parent but is not in its list still gets the value itself.
  if (!seen) Visit(*this);
}

void TCircledSeries::SetCircled(bool Value) {
  if (circled_ == Value) return;
  circled_ = Value;
  ForFamily([Value](TCircledSeries& S) {
    // The fields are written directly: calling SetCircled on the others would start the same walk
    // again and redraw once per series.
    S.circled_ = Value;
    if (!S.HasState(csLoading)) {
      S.customXRadius_ = 0;
      S.customYRadius_ = 0;
    }
  });
  RedrawChart();
}

void TCircledSeries::SetCustomXRadius(int Value) {
  if (customXRadius_ == Value) return;
  ForFamily([Value](TCircledSeries& S) { S.customXRadius_ = Value; });
  RedrawChart();
}

void TCircledSeries::SetCustomYRadius(int Value) {
  if (customYRadius_ == Value) return;
  ForFamily([Value](TCircledSeries& S) { S.customYRadius_ = Value; });
  RedrawChart();
}

void TCircledSeries::SetRotationAngle(int Value) {
  // C++'s remainder keeps the sign of the dividend.
  const int angle = Value % 360;
  // The radians follow the reduced angle: 450 gives 90 and pi/2, -450 gives -90 and -pi/2.
  rotationRad_ = angle * M_PI / 180.0;
  ChangeValue(rotationAngle_, angle);
}

void TCircledSeries::Assign(const TPersistent& Source) {
  if (&Source == this) return;  // copied into itself: nothing changes
  RefuseAssignLoop(Source);  // before any setting of this kind is copied
  if (const auto* s = dynamic_cast<const TCircledSeries*>(&Source)) {
    // Plain field copies keep the change to this series. SetCircled would spread it to the family
    // and zero the custom radii.
    circled_ = s->circled_;
    // The setter is used here because rotationRad_ must change together with the angle.
    SetRotationAngle(s->rotationAngle_);
    customXRadius_ = s->customXRadius_;
    customYRadius_ = s->customYRadius_;
    circleBackColor_ = s->circleBackColor_;
    circleGradient_->Assign(*s->circleGradient_);
  }
  TChartSeries::Assign(Source);
}

// ---------------------------------------------------------------- 3D view

TCircledSeries* TCircledSeries::OtherViewHolder() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return nullptr;
  for (TChartSeries* s : chart->SeriesList()) {
    auto* c = dynamic_cast<TCircledSeries*>(s);
    if (c && c != this && c->holdsView_) return c;
  }
  return nullptr;
}

void TCircledSeries::SaveChart3DView(bool Restore) {
  TCustomAxisPanel* chart = ParentChart();
  // A canvas that renders full 3D keeps its view untouched, and a dying chart is no longer asked
  // for its options.
  if (!chart || chart->HasState(csDestroying) || chart->Canvas().RendersFull3D()) return;
  // Restore true on an active, living series ends in TakeChart3DView too, which returns at once
  // when the view is already held.
  if (!Restore || (Active() && !HasState(csDestroying)))
    TakeChart3DView();
  else
    RestoreChart3DView();
}

void TCircledSeries::TakeChart3DView() {
  if (holdsView_) return;
  TCustomAxisPanel* chart = ParentChart();
  holdsView_ = true;
  // Only the first holder keeps the view from before: a later one would
  // keep the circled view itself.
  if (!OtherViewHolder()) {
    savedView_ = std::make_unique<TView3DOptions>();
    savedView_->Assign(chart->View3DOptions());
  }
  // Runs for a later holder as well, so the series that joined last decides the view.
  ApplyPreferred3DView();
}

void TCircledSeries::RestoreChart3DView() {
  if (!holdsView_) return;
  holdsView_ = false;
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) {
    savedView_.reset();
    return;
  }
  // With holders A, B and C, where A has the saved view, A leaving passes it to the first other
  // holder in the list. If B leaves without a saved view, nothing is moved and A's copy is not
  // overwritten.
  if (TCircledSeries* other = OtherViewHolder()) {
    // Another series still holds the view: it keeps the saved one.
    if (savedView_) other->savedView_ = std::move(savedView_);
    return;
  }
  if (!savedView_) return;
  chart->View3DOptions().Assign(*savedView_);
  savedView_.reset();
  chart->Invalidate();
}

void TCircledSeries::SetActive(bool Value) {
  TChartSeries::SetActive(Value);
  // Active() is read back after the base class has run, so the view follows the stored state and
  // not the requested one.
  SaveChart3DView(!Active());
}

void TCircledSeries::SetParentChart(TCustomAxisPanel* Value) {
  // Leaving the old chart restores its view (RemovedFromChart).
  TChartSeries::SetParentChart(Value);
  // The view is taken only if the base class really made Value the parent.
  if (Value && ParentChart() == Value) SaveChart3DView(false);
}

void TCircledSeries::RemovedFromChart() {
  // The view is dealt with before the base class runs, because RestoreChart3DView needs
  // ParentChart to find the options and the other holders.
  TCustomAxisPanel* chart = ParentChart();
  if (chart && chart->HasState(csDestroying)) {
    // Nothing to give back to a chart that is going away.
    holdsView_ = false;
    savedView_.reset();
  } else {
    RestoreChart3DView();
  }
  TChartSeries::RemovedFromChart();
}

// ---------------------------------------------------------------- the disc

void TCircledSeries::AdjustDiscRect() {
  TRect& r = discRect_;
  std::int64_t w = static_cast<std::int64_t>(r.Right) - r.Left;
  std::int64_t h = static_cast<std::int64_t>(r.Bottom) - r.Top;
  // Tested against 0 and not 1, since a negative odd size leaves -1. Left 10 and Right 111 become
  // 10 and 110, which puts the centre at exactly 60.
  if (w % 2 != 0) {
    r.Right = Sum(r.Right, -1);
    w = static_cast<std::int64_t>(r.Right) - r.Left;
  }
  if (h % 2 != 0) {
    r.Bottom = Sum(r.Bottom, -1);
    h = static_cast<std::int64_t>(r.Bottom) - r.Top;
  }
  // Room taken for marks can turn the rectangle inside out: Left 50 and Right 20 give -30, and
  // Right becomes 54.
  if (w < 4) {
    r.Right = Sum(r.Left, 4);
    w = static_cast<std::int64_t>(r.Right) - r.Left;
  }
  if (h < 4) {
    r.Bottom = Sum(r.Top, 4);
    h = static_cast<std::int64_t>(r.Bottom) - r.Top;
  }
  discWidth_ = ClampToInt(w);
  discHeight_ = ClampToInt(h);
  centreX_ = ClampToInt((static_cast<std::int64_t>(r.Left) + r.Right) / 2);
  centreY_ = ClampToInt((static_cast<std::int64_t>(r.Top) + r.Bottom) / 2);
}

void TCircledSeries::CalcRadii() {
  // Zero means no custom radius. Otherwise the radius is half the disc's even size, so a repeated
  // call changes nothing. A custom radius of 30 forces a width of 60, whatever room was left.
  if (customXRadius_ != 0) {
    radiusX_ = customXRadius_;
    discWidth_ = ClampToInt(2 * static_cast<std::int64_t>(customXRadius_));
  } else {
    radiusX_ = discWidth_ / 2;
  }
  if (customYRadius_ != 0) {
    radiusY_ = customYRadius_;
    discHeight_ = ClampToInt(2 * static_cast<std::int64_t>(customYRadius_));
  } else {
    radiusY_ = discHeight_ / 2;
  }
  discRect_ = TRect{Sum(centreX_, -static_cast<std::int64_t>(radiusX_)), Sum(centreY_, -static_cast<std::int64_t>(radiusY_)),
                    Sum(centreX_, radiusX_), Sum(centreY_, radiusY_)};
}

double TCircledSeries::PixelAspectRatio() const {
  const double screen = static_cast<double>(ScreenWidthPixels) / ScreenHeightPixels;
  const TCustomAxisPanel* chart = ParentChart();
  const TCanvas* target = chart ? chart->Canvas().TargetCanvas() : nullptr;
  const int horz = DeviceHorzSizeMM(target);
  const int vert = DeviceVertSizeMM(target);
  if (horz == 0 || vert == 0) return screen;
  // A screen of 1920 by 1080 pixels and a device of 400 by 300 mm give 1.778 / 1.333, about 1.333.
  return screen / (static_cast<double>(horz) / vert);
}

void TCircledSeries::MakeDiscRound() {
  const double ratio = PixelAspectRatio();
  // The radii still belong to the previous disc until this call.
  CalcRadii();
  const int c = Round(radiusY_ * ratio);
  // The longer direction is cut down to the shorter. Radii 100 and 60 with ratio 1 give c = 60 and
  // d = 40, so the sides move in by 40 and 120 by 120 remains.
  if (radiusX_ > c) {
    const std::int64_t d = static_cast<std::int64_t>(radiusX_) - c;
    discRect_.Left = Sum(discRect_.Left, d);
    discRect_.Right = Sum(discRect_.Right, -d);
  } else {
    const std::int64_t d = static_cast<std::int64_t>(radiusY_) - Round(radiusX_ / ratio);
    discRect_.Top = Sum(discRect_.Top, d);
    discRect_.Bottom = Sum(discRect_.Bottom, -d);
  }
  AdjustDiscRect();
}

void TCircledSeries::ShrinkDiscForMarks() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TSeriesMarks& marks = Marks();
  std::int64_t l = marks.Callout().Length();
  if (marks.Frame().Visible()) l += 2 * static_cast<std::int64_t>(marks.Frame().Width());
  const std::int64_t widest = chart->MaxSeriesMarkWidth();
  TCanvas3D& canvas = chart->Canvas();
  // The font must be on the canvas before the text is measured.
  canvas.ApplyFont(marks.Font());
  const std::int64_t dy = l + canvas.TextHeight("W");
  const std::int64_t dx = l + canvas.TextWidth("W") + widest;
  // Each side gives up the full amount. Callout length 10, frame width 1, text height 13, W width
  // 11 and widest mark 40 give l = 12, dy = 25 and dx = 63.
  discRect_.Top = Sum(discRect_.Top, dy);
  discRect_.Bottom = Sum(discRect_.Bottom, -dy);
  discRect_.Left = Sum(discRect_.Left, dx);
  discRect_.Right = Sum(discRect_.Right, -dx);
  AdjustDiscRect();
}

void TCircledSeries::AlignCircleWithSiblings() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  const std::vector<TChartSeries*> list = chart->SeriesList();
  bool after = false;
  for (TChartSeries* s : list) {
    if (s == this) after = true;
    if (!s->Active() || !SameClass(*s) || !s->Marks().Visible()) continue;
    auto* c = dynamic_cast<TCircledSeries*>(s);
    if (!c) continue;
    // A sibling later in the list has not computed its disc for this drawing yet. Its marks are
    // visible, so the base version takes the ShrinkDiscForMarks branch and does not come back
    // here.
    if (after && c != this) c->DoBeforeDrawValues();
    discRect_ = c->discRect_;
    AdjustDiscRect();
    CalcRadii();
    return;
  }
}

void TCircledSeries::DoBeforeDrawValues() {
  TChartSeries::DoBeforeDrawValues();
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Starting again from the chart rectangle keeps earlier shrinking from adding up.
  discRect_ = chart->ChartRect();
  AdjustDiscRect();
  if (Marks().Visible())
    ShrinkDiscForMarks();
  else
    AlignCircleWithSiblings();
  // Rounding comes after the room for marks is taken; CalcRadii comes last so that custom radii
  // win over both.
  if (circled_) MakeDiscRound();
  CalcRadii();
}

TPoint TCircledSeries::PointAtAngle(double Angle, int RX, int RY) const {
  const double a = rotationRad_ + Angle;
  // Pixel Y grows downwards, hence the minus: centre 100,100, radii 50 and angle pi/2 give 100,50.
  return TPoint{Sum(centreX_, Round64(std::cos(a) * RX)), Sum(centreY_, -Round64(std::sin(a) * RY))};
}

TColor TCircledSeries::ResolveCircleBackColor() const {
  TColor colour = circleBackColor_;
  if (colour != clDefault) return colour;
  // Nothing prints here, so the printing white never applies.
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return colour;
  if (const auto* c = dynamic_cast<const TCustomChart*>(chart); c && !c->BackWall().Transparent())
    colour = c->BackWall().Color();
  // A back wall whose own colour is clDefault also ends at the chart's colour.
  if (colour == clDefault) colour = chart->Color();
  return colour;
}

void TCircledSeries::PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
  (void)ValueIndex, (void)BrushStyle;
  BackColor = ResolveCircleBackColor();
}

void TCircledSeries::DrawCircleBackground() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // The clip is a flat ellipse, so the background is limited to 2D and orthogonal views.
  if (chart->View3D() && !chart->View3DOptions().Orthogonal()) return;
  TCanvas3D& canvas = chart->Canvas();
  const int left = Sum(Sum(centreX_, 1), -static_cast<std::int64_t>(discWidth_ / 2));
  const int top = Sum(Sum(centreY_, 1), -static_cast<std::int64_t>(discHeight_ / 2));
  TRect r{left, top, Sum(left, discWidth_), Sum(top, discHeight_)};
  if (chart->View3D()) r = canvas.ProjectRect(r, EndZ());
  canvas.ClipToEllipse(r, false);
  circleGradient_->Draw(canvas, r);
  // Without this, whatever is drawn next would be cut to the disc.
  canvas.RemoveClip();
}

}  // namespace plotvane
