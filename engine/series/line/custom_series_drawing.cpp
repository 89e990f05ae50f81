// The per-point painter of the line, point and area series: the passes
// (shadow, outline, normal), the segment from the previous point, the area
// below it, the pointers and the hit test.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "canvas/chart_pen.h"
#include "canvas/colors.h"
#include "canvas/geometry.h"
#include "canvas/view3d_options.h"
#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/hit_test.h"
#include "engine/series/line/custom_series.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

// The amount handed to DarkenColor when dark3D_ is on, for stair risers and for sloping faces
// steeper than darkSlope_.
constexpr int kDarken = 64;

// The sum is made in 64 bits and then clamped, so a coordinate near the int limits stays at the
// limit instead of wrapping. B is 64-bit so that a caller can negate an int before passing it.
int Plus(int A, std::int64_t B) { return ClampToInt(static_cast<std::int64_t>(A) + B); }

}  // namespace

// A drawing pass that paints the series differently for a moment (the
// shadow and the outline) changes the series colour, the line pen, the
// pointer's visibility and the axes' pixel extents through this guard:
// each is put back on every exit, an exception included, without a repaint
// and without a colour-change event.
class TSeriesPassGuard {
 public:
  explicit TSeriesPassGuard(TCustomSeries& S, TCustomAxisPanel& Chart)
      : series_(S), hold_(Chart, false), colors_(S.ColorFields()), pointerVisible_(S.Pointer().Visible()) {}
  // The body runs before the members are destroyed, so hold_ is still in force while the colours,
  // pen, pointer and axes are put back.
  ~TSeriesPassGuard() {
    series_.StoreColorFields(colors_);
    if (pen_) series_.LinePen().Assign(*pen_);
    series_.Pointer().SetVisible(pointerVisible_);
    // Entries go back in the order they were added. Shift an axis once per guard: a second entry
    // would record already shifted pixels and be the last one applied.
    for (const TAxisExtent& a : axes_) a.Axis->SetPixelExtent(a.Start, a.End);
  }
  TSeriesPassGuard(const TSeriesPassGuard&) = delete;
  TSeriesPassGuard& operator=(const TSeriesPassGuard&) = delete;

  void SetColor(TColor Colour) { series_.StoreColorFields({Colour, Colour}); }
  // The line pen as it is now comes back at the end.
  const TChartPen& KeepLinePen() {
    // The copy lives in the guard, so the returned reference stays good until the guard ends or
    // this is called again, even after the caller overwrites LinePen().
    pen_.emplace();
    pen_->Assign(series_.LinePen());
    return *pen_;
  }
  void ShiftAxis(TChartAxis* Axis, int By) {
    if (!Axis) return;
    // The old extent is recorded before the axis moves. With By = 3 an extent of 100 to 500
    // becomes 103 to 503, and 100 to 500 is what comes back.
    axes_.push_back({Axis, Axis->StartPixel(), Axis->EndPixel()});
    Axis->SetPixelExtent(Plus(Axis->StartPixel(), By), Plus(Axis->EndPixel(), By));
  }

 private:
  struct TAxisExtent {
    TChartAxis* Axis;
    int Start, End;
  };
  TCustomSeries& series_;
  TRepaintSwitch hold_;
  std::pair<TColor, TColor> colors_;
  bool pointerVisible_;
  std::optional<TChartPen> pen_;
  std::vector<TAxisExtent> axes_;
};

void TCustomSeries::ResetDrawingState() {
  lineRun_.clear();
  // clNone here means that there is no previous point to draw from; DrawValue and
  // DrawSegmentPointers both test for it.
  prevColor_ = clNone;
  prevIndex_ = -1;
  prevX_ = prevY_ = 0;
  originPixel_ = prevOriginPixel_ = 0;
}

void TCustomSeries::DoBeforeDrawValues() {
  ResetDrawingState();
  TCustomLineSeries::DoBeforeDrawValues();
}

void TCustomSeries::DrawAllPoints() {
  ResetDrawingState();
  // The qualified call goes to the base walk over the points; calling this class's own
  // DrawVisibleValues would start the passes again without end.
  TCustomLineSeries::DrawVisibleValues();
  // DrawSegment strokes a run when something interrupts it, so the last run is still pending here.
  // It has to go out before the pass guard restores the line pen, which FlushLineRun reads.
  FlushLineRun();
}

bool TCustomSeries::JoinsLineRuns(const TCanvas3D& Canvas) const {
  // A solid line of one pixel, or a wider one with round ends and joins:
  // segments stroked one by one cover the same shape as their polyline (a
  // dash pattern would restart at every point, other ends would differ at
  // the joins).
  const TChartPen& pen = LinePen();
  // In a pen mode other than pmCopy, a joint painted twice by two segments can look different from
  // one painted once by a polyline.
  return pen.Visible() && pen.Style() == psSolid && !pen.SmallDots() && pen.Mode() == pmCopy &&
         (pen.Width() < 2 || pen.EndStyle() == esRound) && !Canvas.GetMonochrome();
}

void TCustomSeries::FlushLineRun() {
  if (lineRun_.size() < 2) {
    lineRun_.clear();
    return;
  }
  TCanvas3D& canvas = ParentChart()->Canvas();
  PrepareLinePen(canvas, lineRunColor_);
  canvas.Polyline(lineRun_);
  lineRun_.clear();
}

void TCustomSeries::DrawVisibleValues() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // The stack sums built for this drawing are not kept past it.
  TScopeExit closeStack([this] { CloseStackCache(); });
  // The shadow goes first, the outline next and the normal drawing last, so each lies over the one
  // before. Each guard ends with its block, so the next pass starts from the series' real
  // settings.
  if (shadow_->GetSize() != 0) {
    TSeriesPassGuard guard(*this, *chart);
    guard.SetColor(shadow_->Color());
    pointer_->SetVisible(false);
    guard.ShiftAxis(HorizAxisObject(), shadow_->HorizSize());
    guard.ShiftAxis(VertAxisObject(), shadow_->VertSize());
    DrawAllPoints();
  }
  if (outLine_->Visible()) {
    TSeriesPassGuard guard(*this, *chart);
    const TChartPen& line = guard.KeepLinePen();
    LinePen().Assign(*outLine_);
    guard.SetColor(outLine_->Color());
    // The width comes from the saved copy, because LinePen() already holds the outline's settings.
    // A line of 3 with an outline of 1 gives 2 * 3 + 1 + 1 = 8, and the normal pass then covers
    // the middle 3.
    LinePen().SetWidth(ClampToInt(2 * static_cast<std::int64_t>(line.Width()) + outLine_->Width() + 1));
    DrawAllPoints();
  }
  DrawAllPoints();
}

// ---------------------------------------------------------------- one point

void TCustomSeries::DrawValue(int ValueIndex) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  const int I = ValueIndex;
  const TColor C = PointColor(I);
  const int X = XScreenPos(I);
  const int Y = YScreenPos(I);
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(C);
  const int F = FirstIndexInDrawOrder();
  // Each pass starts afresh at its first point.
  if (I == F) {
    prevColor_ = clNone;
    prevIndex_ = -1;
  }
  // This holds at the first point and also after a point coloured clNone. Starting from the point
  // itself gives a segment of no length, which DrawSegment skips, so the line has a gap on both
  // sides of such a point.
  if (prevColor_ == clNone) {
    prevX_ = X;
    prevY_ = Y;
  }
  originPixel_ = GetOriginPos(I);
  const bool isLast = DrawForward() ? I == LastVisibleIndex() : I == FirstVisibleIndex();
  if (I == F) {
    if (dark3D_) {
      // The slope of the depth edges on screen, which DrawSegment compares with each segment. A
      // depth of 20 and a rise of 10 give 0.5; a depth of 0 takes 1 to avoid the division.
      const int depth = chart->SeriesDepth();
      darkSlope_ = depth == 0 ? 1 : std::abs(static_cast<double>(chart->SeriesRise()) / depth);
    }
    if (F == FirstVisibleIndex() && I > 0) {
      // The series starts before the visible part: a segment in from the
      // edge.
      if (drawArea_) {
        // An area takes the real position of the hidden point, with that point's own origin, so
        // that the top and the base of the fill both keep their true slope.
        prevX_ = XScreenPos(I - 1);
        prevY_ = YScreenPos(I - 1);
        prevOriginPixel_ = GetOriginPos(I - 1);
      } else {
        const TChartAxis* h = HorizAxisObject();
        const TRect& r = chart->ChartRect();
        // A plain line enters at the edge of the chart rectangle, the right one on an inverted
        // axis. Stairs hold the previous level up to there, while a sloping line needs its height
        // at the edge's value.
        prevX_ = h && h->Inverted() ? r.Right : r.Left;
        prevY_ = stairs_ ? YScreenPos(I - 1) : InterpolateValuePixel(I - 1, I, h ? h->PixelToValue(prevX_) : 0);
      }
      // No pointers here: the point at the far end is outside the visible range, and prevColor_
      // and prevIndex_ do not describe it.
      if (!IsNullPoint(I - 1)) DrawSegment(I, X, Y, C, isLast, false);
    }
    // A pointer is normally painted with the segment that follows its point. When the first point
    // is also the last, no segment follows, so it is painted here.
    if (isLast && pointer_->Visible() && C != clNone) DrawPointerAt(X, Y, I, C);
    if (canvas.RendersFull3D() && drawArea_ && chart->View3D())
      canvas.RectangleAtX(X, Y, originPixel_, StartZ(), EndZ());
  } else {
    DrawSegment(I, X, Y, C, isLast, true);
  }
  // The previous-point fields change after the drawing, since DrawSegment, FillAreaSegment and
  // DrawSegmentPointers read them as the segment's start.
  prevX_ = X;
  prevY_ = Y;
  prevOriginPixel_ = originPixel_;
  prevColor_ = C;
  prevIndex_ = I;
}

// Paints from (prevX_, prevY_) to (X, Y): the band in 3D, then the area, or else the flat line. A
// segment of no length or a clNone colour paints nothing, but the pointers are still handled.
void TCustomSeries::DrawSegment(int ValueIndex, int X, int Y, TColor C, bool IsLast, bool WithPointers) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  const int PX = prevX_, PY = prevY_;
  const int z0 = StartZ(), z1 = EndZ();
  if (!((X == PX && Y == PY) || C == clNone)) {
    if (chart->View3D() && (drawArea_ || showsLine_)) {
      // Flushing applies a pen of its own, so it comes before the pen and brush for this band are
      // set.
      FlushLineRun();
      canvas.ApplyPen(LinePen());
      const TColor c = colorEachLine_ || drawArea_ ? AreaColorOf(C) : SeriesColor();
      canvas.Brush().SetColor(c);
      canvas.Brush().SetStyle(LineBrush());
      if (Brush().HasImageGraphic()) canvas.Brush().SetBitmap(Brush().ImageBitmap());
      if (stairs_) {
        const TColor riser = dark3D_ ? DarkenColor(c, kDarken) : c;
        // From (10, 50) to (30, 20), inverted stairs go up first and turn at (10, 20); plain
        // stairs go across first and turn at (30, 50). The riser is the part that gets the darker
        // shade.
        if (invertedStairs_) {
          canvas.Brush().SetColor(riser);
          canvas.RectangleAtX(PX, PY, Y, z0, z1);
          canvas.Brush().SetColor(c);
          canvas.RectangleAtY(PX, Y, X, z0, z1);
        } else {
          canvas.RectangleAtY(PX, PY, X, z0, z1);
          canvas.Brush().SetColor(riser);
          canvas.RectangleAtX(X, Y, PY, z0, z1);
          canvas.Brush().SetColor(c);
        }
      } else {
        int y = Y, py = PY;
        if (lineHeight_ > 0 && !drawArea_) {
          // With a line height the band becomes a solid bar: this is its front face, and the last
          // point also gets an end cap.
          const TFourPoints face{TPoint{X, Y}, TPoint{PX, PY}, TPoint{PX, Plus(PY, lineHeight_)},
                                 TPoint{X, Plus(Y, lineHeight_)}};
          canvas.PlaneTwoDepths(face, z0, z0);
          if (IsLast) canvas.RectangleAtX(X, Y, Plus(Y, lineHeight_), z0, z1);
        }
        const bool dark = dark3D_ && !canvas.RendersFull3D();
        bool darkened = false;
        // Screen Y grows downwards, so a positive ratio means a line rising to the right. From
        // (10, 100) to (20, 40) it is 60 / 10 = 6, which is steeper than a darkSlope_ of 0.5 and
        // is darkened. The test of X against PX keeps a vertical segment from dividing by zero.
        if (dark && X != PX && darkSlope_ != 0 &&
            static_cast<double>(PY - static_cast<std::int64_t>(Y)) / (static_cast<std::int64_t>(X) - PX) > darkSlope_) {
          canvas.Brush().SetColor(DarkenColor(c, kDarken));
          darkened = true;
          // The underside of the band is the face that shows.
          if (lineHeight_ > 0 && !drawArea_) {
            y = Plus(y, lineHeight_);
            py = Plus(py, lineHeight_);
          }
        }
        if (canvas.GetMonochrome()) canvas.Brush().SetColor(clWhite);
        canvas.PlaneAlongDepth(TPoint{X, y}, TPoint{PX, py}, z0, z1);
        if (darkened) canvas.Brush().SetColor(c);
      }
    }
    if (drawArea_) {
      FlushLineRun();
      const TColor area = AreaColorOf(C);
      canvas.Brush().SetColor(area);
      if (areaLinesPen_->Color() != clDefault && areaLinesPen_->Visible())
        canvas.ApplyPen(*areaLinesPen_);
      else
        canvas.ApplyPenColor(*areaLinesPen_, C);
      FillAreaSegment(X, Y, area, IsLast);
    } else if (!chart->View3D() && showsLine_) {
      // Point colours reach the flat line when both switches are on; otherwise the whole line has
      // one colour and can stay in one run.
      const TColor colour = ColorEachPoint() && colorEachLine_ ? C : SeriesColor();
      if (!stairs_ && JoinsLineRuns(canvas)) {
        // A run grows while the new segment starts where it ended, in the same colour. After a gap
        // the start has moved on, so the old run is stroked and a new one begins.
        if (!lineRun_.empty() && (lineRun_.back() != TPoint{PX, PY} || lineRunColor_ != colour)) FlushLineRun();
        if (lineRun_.empty()) {
          lineRun_.push_back(TPoint{PX, PY});
          lineRunColor_ = colour;
        }
        lineRun_.push_back(TPoint{X, Y});
        DrawSegmentPointers(ValueIndex, X, Y, C, IsLast, WithPointers);
        return;
      }
      FlushLineRun();
      PrepareLinePen(canvas, colour);
      if (stairs_) {
        if (invertedStairs_) canvas.VerticalLine(PX, PY, Y);
        else canvas.HorizontalLine(PX, X, PY);
        // The second leg goes on from the canvas position where the first leg ended.
        canvas.LineTo(X, Y);
      } else {
        canvas.DrawLine(PX, PY, X, Y);
      }
    }
  }
  DrawSegmentPointers(ValueIndex, X, Y, C, IsLast, WithPointers);
}

void TCustomSeries::DrawSegmentPointers(int ValueIndex, int X, int Y, TColor C, bool IsLast, bool WithPointers) {
  if (WithPointers && pointer_->Visible()) {
    // Each pointer comes after both segments that meet at it.
    if (prevColor_ != clNone) DrawPointerAt(prevX_, prevY_, prevIndex_, prevColor_);
    if (IsLast && C != clNone) DrawPointerAt(X, Y, ValueIndex, C);
  }
}

void TCustomSeries::FillAreaSegment(int X, int Y, TColor AreaColour, bool IsLast) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D& canvas = chart->Canvas();
  const int PX = prevX_, PY = prevY_;
  const int z0 = StartZ(), z1 = EndZ();
  const bool is3D = chart->View3D();
  TColor back = areaChartBrush_->Color() == clDefault ? SeriesColor() : areaChartBrush_->Color();
  // An image in the same colour as its background would vanish, so the background turns white.
  if (areaChartBrush_->HasImageGraphic() && back == AreaColour) back = clWhite;
  chart->ApplyContrastBrush(AreaColour, *areaChartBrush_, back);
  if (is3D && IsLast) canvas.RectangleAtX(X, Y, originPixel_, z0, z1);
  const int transparency = GetTransparency();
  if (stairs_) {
    // Plain stairs keep the previous point's level and origin across the step; inverted ones use
    // this point's. From (10, 50) with origin 200 to (30, 20) with origin 180, the fill spans 50
    // to 200 or 20 to 180.
    const int T = invertedStairs_ ? Y : PY;
    const int B = invertedStairs_ ? originPixel_ : prevOriginPixel_;
    const TRect R{PX, B, Plus(X, 1), T};
    std::unique_ptr<TDezBlend> blend;
    if (transparency > 0) blend = canvas.BeginBlend(is3D ? canvas.ProjectRectBounds(R, z0) : R, transparency);
    if (is3D) {
      canvas.Rectangle3D(R, z0);
      if (canvas.RendersFull3D()) canvas.Rectangle3D(R, z1);
    } else if (gradient_->Visible()) {
      gradient_->Draw(canvas, R);
      if (canvas.Pen().Style() != psClear) {
        canvas.Brush().SetStyle(bsClear);
        canvas.DrawRectangle(R);
      }
    } else {
      canvas.DrawRectangle(R);
    }
    canvas.EndBlend(std::move(blend));
    // This comes after EndBlend, so the line over the steps is not made transparent with the fill.
    if (LinePen().Visible() && !areaLinesPen_->Visible()) {
      canvas.ApplyPen(LinePen());
      if (invertedStairs_) {
        canvas.Line3D(PX, Y, X, Y, z0);
        canvas.Line3D(PX, PY, PX, Y, z0);
      } else {
        canvas.Line3D(PX, PY, X, PY, z0);
        canvas.Line3D(X - 1, PY, X - 1, Y, z0);
      }
    }
    return;
  }
  // The corners run round the outline: previous base, previous top, this top, this base. Another
  // order could make the polygon cross itself.
  const TFourPoints Q{TPoint{PX, prevOriginPixel_}, TPoint{PX, PY}, TPoint{X, Y}, TPoint{X, originPixel_}};
  std::unique_ptr<TDezBlend> blend;
  if (transparency > 0) {
    TRect bounds;
    if (is3D) {
      TFourPoints p = Q;
      for (TPoint& q : p) q = canvas.ProjectTPoint(q, z0);
      bounds = BoundsOfPoints(p);
    } else {
      bounds = BoundsOfPoints(Q);
    }
    blend = canvas.BeginBlend(bounds, transparency);
  }
  if (is3D) {
    const double rotation = chart->View3DOptions().Rotation();
    // Seen from behind, the far side faces the viewer. A rotation of 180 paints at z1, while
    // exactly 90 or 270 stays at z0.
    const int z = rotation > 90 && rotation < 270 ? z1 : z0;
    if (gradient_->Visible()) gradient_->DrawQuad3D(canvas, Q, z);
    else canvas.Plane3DPoints(Q, z);
  } else if (gradient_->Visible()) {
    // Clipping to the segment while the gradient keeps the full height of the series gives
    // neighbouring segments the same colour at the same height.
    canvas.ClipToPolygon(Q, 4);
    // The gradient runs over the whole value range of the series.
    const TRect R{PX, CalcYPos(MainValues().MaxValue()), X, CalcYPos(MainValues().MinValue())};
    gradient_->Draw(canvas, R);
    canvas.RemoveClip();
    canvas.Brush().SetStyle(bsClear);
    if (canvas.Pen().Style() != psClear) canvas.VerticalLine(PX, PY, prevOriginPixel_);
  } else {
    canvas.Polygon(Q);
  }
  canvas.EndBlend(std::move(blend));
  if (canvas.RendersFull3D()) canvas.Plane3DPoints(Q, z1);
  if (LinePen().Visible()) {
    canvas.ApplyPen(LinePen());
    canvas.Line3D(PX, PY, X, Y, z0);
  }
}

// ---------------------------------------------------------------- hit test

bool TCustomSeries::SegmentHit(int ValueIndex, const TPoint& P) const {
  const TCustomAxisPanel* chart = ParentChart();
  // ValueIndex must be at least 1, as the point before it is read. Positions are worked out
  // afresh, because the previous-point fields belong to drawing.
  const TPoint p0{XScreenPos(ValueIndex - 1), YScreenPos(ValueIndex - 1)};
  const TPoint p1{XScreenPos(ValueIndex), YScreenPos(ValueIndex)};
  if (chart->View3D()) {
    const int d = chart->SeriesDepth(), r = chart->SeriesRise();
    // The front edge and its copy moved by depth and rise. With (10, 50), (30, 20), depth 8 and
    // rise 6, the rear corners are (38, 14) and (18, 44).
    const std::array<TPoint, 4> band{p0, p1, TPoint{Plus(p1.X, d), Plus(p1.Y, -static_cast<std::int64_t>(r))},
                                     TPoint{Plus(p0.X, d), Plus(p0.Y, -static_cast<std::int64_t>(r))}};
    if (PointInsidePolygon(P, band)) return true;
  } else if (stairs_) {
    const TPoint corner = invertedStairs_ ? TPoint{p0.X, p1.Y} : TPoint{p1.X, p0.Y};
    if (PointNearSegment(P, p0, corner) || PointNearSegment(P, corner, p1)) return true;
  } else if (PointNearSegment(P, p0, p1)) {
    return true;
  }
  if (drawArea_) {
    const std::array<TPoint, 4> q{TPoint{p0.X, GetOriginPos(ValueIndex - 1)}, p0, p1,
                                  TPoint{p1.X, GetOriginPos(ValueIndex)}};
    return PointInsidePolygon(P, q);
  }
  return false;
}

int TCustomSeries::PointIndexAt(int X, int Y) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) return -1;
  TPoint p{X, Y};
  // The mouse position is taken back to the plane at StartZ(), so the tests below can compare it
  // with unprojected point positions.
  chart->Canvas().UnprojectPoint(p.X, p.Y, StartZ());
  const int base = TCustomLineSeries::PointIndexAt(p.X, p.Y);
  if (base != -1) return base;
  const int first = FirstVisibleIndex(), last = std::min(LastVisibleIndex(), Count() - 1);
  if (first < 0 || last < first) return -1;
  // Starting one point early lets the segment that enters the visible part be hit. With first = 5,
  // the segment from 4 to 5 is tested at i = 5 and reported as 4, the point where it starts.
  const int start = clickableLine_ ? std::max(0, first - 1) : first;
  for (int i = start; i <= last; ++i) {
    if (PointerContains(i, p.X, p.Y)) {
      auto* self = const_cast<TCustomSeries*>(this);
      if (self->OnClickPointer) self->OnClickPointer(self, i, p.X, p.Y);
      return i;
    }
    if (XScreenPos(i) == p.X && YScreenPos(i) == p.Y) return i;
    if (clickableLine_ && i > start && SegmentHit(i, p)) return i - 1;
  }
  return -1;
}

}  // namespace plotvane
