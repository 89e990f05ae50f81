// The drawing sequence of the axis panel: layout of the axes and depth
// slots, the 3D sizes, the margins the series ask for, and the axes and
// series drawn in their fixed order.
//
// A drawing that raises part-way leaves the panel as it found it: the
// repaint switch comes back, a clip still in force is removed, rotation
// sections left open are closed and the canvas returns to its default pen,
// brush and font, so the next drawing starts clean (the panel's Draw ends
// the canvas' drawing on every path).

#include <algorithm>
#include <cstdint>

#include "canvas/geometry.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/draw_guards.h"
#include "engine/series/series_data.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

// The common part of two rectangles; empty (Right <= Left or Bottom <=
// Top) when they do not overlap.
TRect Intersection(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
}

bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

}  // namespace

void TCustomAxisPanel::DrawContents(const TRect& Rect) {
  // Property changes made while drawing do not ask for another drawing.
  TRepaintSwitch quiet(*this);
  TDrawingRestore restore(Canvas(), clipped_);
  TCanvas3D& canvas = Canvas();
  const bool full3D = canvas.RendersFull3D();

  CalcReversedView();
  if (!full3D) PaintBackground(Rect);
  NotifyTools(cteAfterDrawBackground);
  DoBeforeDrawChart();
  {
    const std::vector<TChartSeries*> series = seriesList_;
    for (TChartSeries* s : series)
      if (s->Active()) s->PrepareToDraw();
  }
  if (!full3D) DrawTitlesAndLegend(true);
  CalcSeriesZOrder();
  AdjustRectForWalls();
  const TRect afterWalls = ChartRect();
  LayoutAxes();
  CalcSeriesZPositions();
  ApplySeriesMargins();
  canvas.CalcProjection(TotalDepth3D(), ChartBounds(), ChartRect());
  if (full3D) {
    // A full 3D scene takes its background and titles after the projection,
    // over the rectangle the walls left.
    const TRect laidOut = ChartRect();
    SetChartRect(afterWalls);
    RecalcChartRect();
    PaintBackground(Rect);
    DrawTitlesAndLegend(true);
    SetChartRect(laidOut);
    RecalcChartRect();
  }
  DrawWalls();
  if (axisBehind_) {
    NotifyTools(cteBeforeDrawAxes);
    DrawAxes();
  }
  NotifyTools(cteBeforeDrawSeries);
  DoBeforeDrawSeries();
  DrawAllSeries();
  NotifyTools(cteAfterDrawSeries);
  if (!axisBehind_) {
    NotifyTools(cteBeforeDrawAxes);
    DrawAxes();
  }
  DrawTitlesAndLegend(false);
  if (Zoom().Active) DrawZoomRectangle();
  NotifyTools(cteAfterDraw);
  canvas.ResetToDefaults();
  DoAfterDraw();
}

void TCustomAxisPanel::CalcReversedView() {
  const TView3DOptions& o = View3DOptions();
  reversedView_ = View3D() && (o.Orthogonal() ? o.OrthoAngle() > 90 : o.Rotation() < 180);
}

void TCustomAxisPanel::CalcSeriesZOrder() {
  lastDepthSlot_ = 0;
  const bool slots = ApplyDepthOrder() && View3D();
  if (slots) {
    lastDepthSlot_ = -1;
    for (TChartSeries* s : seriesList_)
      if (s->Active()) s->CalcZOrder();
  }
  if (DepthAxis() && DepthAxis()->Inverted()) return;
  for (TChartSeries* s : seriesList_) {
    if (!s->Active()) continue;
    s->SetAutoZOrder(slots ? lastDepthSlot_ - s->EffectiveZOrder() : 0);
  }
}

void TCustomAxisPanel::CalcSize3D() {
  if (!View3D()) {
    seriesDepth_ = 0;
    seriesRise_ = 0;
    SetTotalDepth3D(0);
    SetTotalHeight3D(0);
    return;
  }
  const TView3DOptions& o = View3DOptions();
  const double a = chart3DPercent_ * 0.001;
  std::int64_t depth = Round64(ChartWidth() * (o.Orthogonal() ? a : 2 * a));
  const double t = o.GetOrthoTangent();
  if (t > 1) depth = Round64(static_cast<double>(depth) / t);
  seriesDepth_ = ClampToInt(depth);
  seriesRise_ = ClampToInt(Round64(static_cast<double>(depth) * t));
  const std::int64_t n = ApplyDepthOrder() ? std::max(1, lastDepthSlot_ + 1) : 1;
  SetTotalHeight3D(ClampToInt(n * seriesRise_));
  SetTotalDepth3D(ClampToInt(n * seriesDepth_));
}

void TCustomAxisPanel::LayoutAxes() {
  const std::vector<TChartAxis*>& axes = allAxes_->List();
  for (TChartAxis* axis : axes) {
    axis->SetShownNow(CalcIsAxisVisible(*axis));
    axis->ForgetLabelSteps();
    axis->ApplyAutoRange();
  }
  for (TChartAxis* axis : axes) axis->RecalcPositions();
  TRect r = ChartRect();
  for (std::size_t i = 0; i < axes.size(); ++i) {
    TChartAxis* axis = axes[i];
    if (!axis->ShownNow()) continue;
    TRect t = r;
    // Only Bottom, Top, Left, Right and Depth take room; the others place
    // themselves.
    axis->ReserveRoom(t, i < 5);
    const TRect both = Intersection(r, t);
    // An axis that would leave no room does not shrink the rectangle.
    if (!IsEmpty(both)) r = both;
  }
  SetChartRect(r);
  RecalcChartRect();
  for (TChartAxis* axis : axes) axis->RecalcPositions();
}

void TCustomAxisPanel::CalcSeriesZPositions() {
  for (TChartSeries* s : seriesList_)
    if (s->Active()) s->CalcZPositions();
}

void TCustomAxisPanel::ApplySeriesMargins() {
  // A horizontal bar series measures its widest mark over the points its
  // vertical axis shows in this drawing: the vertical axes take their
  // margins first, then every series finds its visible points, then the
  // horizontal axes take theirs. No other margin depends on another axis,
  // so the order changes nothing else, and the first drawing of a chart is
  // the same as every later one.
  for (TChartAxis* axis : allAxes_->List())
    if (!axis->Horizontal()) ApplyAxisMargins(*axis);
  for (TChartSeries* s : seriesList_)
    if (s->Active()) s->CalcVisibleRange();
  for (TChartAxis* axis : allAxes_->List())
    if (axis->Horizontal()) ApplyAxisMargins(*axis);
}

void TCustomAxisPanel::ApplyAxisMargins(TChartAxis& Axis) {
  TRect m{0, 0, 0, 0};
  const bool horizontal = Axis.Horizontal();
  for (const TChartSeries* s : seriesList_) {
    if (!s->Active() || !s->UsesAxis(Axis)) continue;
    int a = 0;
    int b = 0;
    if (horizontal) {
      s->ExtraHorizMargins(a, b);
      if (Axis.AutomaticMinimum()) m.Left = std::max(m.Left, a);
      if (Axis.AutomaticMaximum()) m.Right = std::max(m.Right, b);
    } else {
      s->ExtraVertMargins(a, b);
      if (Axis.AutomaticMaximum()) m.Top = std::max(m.Top, a);
      if (Axis.AutomaticMinimum()) m.Bottom = std::max(m.Bottom, b);
    }
  }
  const int minOffset = Axis.MinimumOffset();
  const int maxOffset = Axis.MaximumOffset();
  const bool offsets = minOffset != 0 || maxOffset != 0;
  if (offsets) {
    // An inverted axis draws its minimum at the other end.
    const int atStart = Axis.Inverted() ? maxOffset : minOffset;
    const int atEnd = Axis.Inverted() ? minOffset : maxOffset;
    if (horizontal) {
      m.Left = ClampToInt(static_cast<std::int64_t>(m.Left) + atStart);
      m.Right = ClampToInt(static_cast<std::int64_t>(m.Right) + atEnd);
    } else {
      m.Bottom = ClampToInt(static_cast<std::int64_t>(m.Bottom) + atStart);
      m.Top = ClampToInt(static_cast<std::int64_t>(m.Top) + atEnd);
    }
  }
  Axis.WidenForMargins(m);
  if (offsets) {
    const bool leftOrTop = horizontal ? Axis.OtherSide() : !Axis.OtherSide();
    const std::int64_t size = Axis.LabelsBandSize();
    const std::int64_t labels = Axis.LabelsPos();
    Axis.SetPositions(Axis.LabelsPos(), ClampToInt(leftOrTop ? labels - size : labels + size), Axis.AxisLinePos());
  }
}

bool TCustomAxisPanel::IsDepthFaceVisible(int Z) const {
  const TFourPoints p = Canvas().ProjectRectCorners(ChartRect(), Z);
  return !IsTriangleBackFace(std::span<const TPoint>(p.data(), 3));
}

void TCustomAxisPanel::DrawAxes() {
  if (!axisVisible_) return;
  DoBeforeDrawAxes();
  const bool bottomDrawnByWalls = IsDepthFaceVisible(0);
  // A copy: an axis drawn may not change the list, but a handler might.
  const std::vector<TChartAxis*> axes = allAxes_->List();
  for (TChartAxis* axis : axes) {
    if (!axis->ShownNow()) continue;
    if (axis == BottomAxis() && bottomDrawnByWalls) continue;
    axis->DrawAxis(true);
  }
}

void TCustomAxisPanel::DrawAllSeries() {
  const std::vector<TChartSeries*> series = seriesList_;
  // The depth slots of the active series, counted once for the drawing: a
  // series alone in its slot shares it with none, and only the others ask
  // SharesZOrder, which walks the whole list.
  std::vector<int> slots;
  for (const TChartSeries* s : series)
    if (s->Active()) slots.push_back(s->EffectiveZOrder());
  std::sort(slots.begin(), slots.end());
  const auto draw = [&](TChartSeries& s) {
    const auto [from, to] = std::equal_range(slots.begin(), slots.end(), s.EffectiveZOrder());
    DrawSeries(s, to - from > 1);
  };
  const bool inverted = DepthAxis() && DepthAxis()->Inverted();
  if (inverted != IsDepthFaceVisible(TotalDepth3D())) {
    for (auto it = series.rbegin(); it != series.rend(); ++it)
      if ((*it)->Active()) draw(**it);
  } else {
    for (TChartSeries* s : series)
      if (s->Active()) draw(*s);
  }
}

bool TCustomAxisPanel::InSlotOf(const TChartSeries& Member, const TChartSeries& S) const {
  return Member.Active() && Member.EffectiveZOrder() == S.EffectiveZOrder();
}

void TCustomAxisPanel::DrawSeries(TChartSeries& S, bool SlotMates) {
  if (!View3D() || !SlotMates || !S.SharesZOrder()) {
    S.CalcVisibleRange();
    if (S.FirstVisibleIndex() == -1) return;
    S.DoBeforeDrawValues();
    if (S.HasAxes() && clipPoints_) ClipToChart();
    S.DrawVisibleValues();
    UnclipChart();
    DrawSeriesMarks(S);
    S.DoAfterDrawValues();
    return;
  }
  // One depth slot drawn point by point, by its first member.
  if (!S.IsFirstOfZOrder()) return;
  const int start = IndexOfSeries(&S);
  if (start < 0) return;
  const std::vector<TChartSeries*> list = seriesList_;
  int first = -1;
  int last = -1;
  for (std::size_t i = static_cast<std::size_t>(start); i < list.size(); ++i) {
    TChartSeries& g = *list[i];
    if (!InSlotOf(g, S)) continue;
    g.CalcVisibleRange();
    if (g.FirstVisibleIndex() != -1) {
      first = first == -1 ? g.FirstVisibleIndex() : std::max(first, g.FirstVisibleIndex());
      last = last == -1 ? g.LastVisibleIndex() : std::max(last, g.LastVisibleIndex());
    }
    g.DoBeforeDrawValues();
    if (clipPoints_ && !clipped_) ClipToChart();
  }
  if (first != -1) {
    if (S.DrawForward()) {
      for (int i = first; i <= last; ++i) DrawPointAcross(S, i);
    } else {
      for (int i = last; i >= first; --i) DrawPointAcross(S, i);
    }
  }
  UnclipChart();
  for (std::size_t i = static_cast<std::size_t>(start); i < list.size(); ++i) {
    TChartSeries& g = *list[i];
    if (!InSlotOf(g, S) || g.FirstVisibleIndex() == -1) continue;
    DrawSeriesMarks(g);
    g.DoAfterDrawValues();
  }
}

void TCustomAxisPanel::DrawPointAcross(TChartSeries& S, int ValueIndex) {
  const int start = IndexOfSeries(&S);
  if (start < 0) return;
  // Runs once per point: the list is read in place (a point's drawing
  // never changes it), each index checked against its current length.
  const auto drawAt = [&](std::size_t i) {
    if (i >= seriesList_.size()) return;
    TChartSeries& g = *seriesList_[i];
    if (InSlotOf(g, S) && ValueIndex < g.Count()) g.DrawValue(ValueIndex);
  };
  const std::size_t first = static_cast<std::size_t>(start);
  if (ValueIndex < S.Count() && !S.DrawSeriesForward(ValueIndex)) {
    for (std::size_t i = seriesList_.size(); i-- > first;) drawAt(i);
  } else {
    for (std::size_t i = first; i < seriesList_.size(); ++i) drawAt(i);
  }
}

void TCustomAxisPanel::DrawSeriesMarks(TChartSeries& S) {
  if (S.Count() == 0 || !SeriesMarksVisible(S)) return;
  if (SeriesMarksClip(S)) ClipToChart();
  DrawSeriesMarkTexts(S);
  UnclipChart();
}

void TCustomAxisPanel::ClipToChart() {
  if (!BackgroundClipAllowed() || Canvas().Metafiling()) return;
  TRect r = ChartRect();
  r.Bottom = ClampToInt(static_cast<std::int64_t>(r.Bottom) + 1);
  Canvas().ClipToBox(r, 0, TotalDepth3D());
  clipped_ = true;
}

void TCustomAxisPanel::UnclipChart() {
  if (!clipped_) return;
  clipped_ = false;
  Canvas().RemoveClip();
}

}  // namespace plotvane
