// The chart's walls: the room they take in orthogonal 3D, and their bodies
// behind the series and, where they face the viewer, in front of them.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "canvas/geometry.h"
#include "engine/axis/axis.h"
#include "engine/chart/custom_chart.h"
#include "engine/panel/draw_guards.h"
#include "engine/series/series_data.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

// Adds in 64 bits and clamps, so that a huge wall size or depth ends at the int limit instead of
// overflowing.
int Sum(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }

}  // namespace

void TCustomChart::AdjustRectForWalls() {
  // This must come first: the depth and height read below are the ones it computes.
  PrepareSize3D();
  if (View3D() && View3DOptions().Orthogonal()) {
    TRect r = ChartRect();
    const std::int64_t S = ChartUsesAxes() ? walls_->Back().Size() : 0;
    const std::int64_t depth = std::llabs(static_cast<std::int64_t>(TotalDepth3D()));
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(TotalHeight3D()));
    // The depth leans to the left beyond 90 degrees and to the right otherwise, and only that side
    // gives up room. For example, at 45 degrees with Right 400, depth 30, a back wall of 5 and a
    // visible right wall of 4, Right becomes 400 - 30 - 5 - 5 = 360.
    if (View3DOptions().OrthoAngle() > 90) {
      std::int64_t left = r.Left + depth + S;
      if (walls_->Left().Visible()) left += static_cast<std::int64_t>(walls_->Left().Size()) + 1;
      r.Left = ClampToInt(left);
    } else {
      std::int64_t right = r.Right - depth - S;
      if (walls_->Right().Visible()) right -= static_cast<std::int64_t>(walls_->Right().Size()) + 1;
      r.Right = ClampToInt(right);
    }
    r.Top = ClampToInt(r.Top + S + height);
    SetChartRect(r);
  }
  RecalcChartRect();
}

// The left, bottom and right axes map to their own walls; any other axis, and null, maps to the
// back wall. The test of Axis before each comparison keeps a null argument from matching a chart
// axis that is null too.
int TCustomChart::GetAxisWallSize(const TChartAxis* Axis) const {
  const TCustomChartWall* wall = &walls_->Back();
  if (Axis && Axis == LeftAxis())
    wall = &walls_->Left();
  else if (Axis && Axis == BottomAxis())
    wall = &walls_->Bottom();
  else if (Axis && Axis == RightAxis())
    wall = &walls_->Right();
  // A hidden wall counts as 0, so callers add the result to an edge without testing the wall
  // themselves.
  return View3D() && WallsOn() && wall->Visible() ? wall->Size() : 0;
}

bool TCustomChart::IsSideWallBackFace(int X) const {
  const TCanvas3D& canvas = Canvas();
  const TRect& r = ChartRect();
  const int bottom = Sum(r.Bottom, GetAxisWallSize(BottomAxis()));
  // Top front, bottom front and bottom back corner of the wall, in that order. The turning
  // direction of the projected triangle tells which face is seen, so swapping two points would
  // reverse both IsLeftWallInFront and IsRightWallInFront.
  const TPoint p[3] = {canvas.ProjectPoint(X, r.Top, 0), canvas.ProjectPoint(X, bottom, 0),
                       canvas.ProjectPoint(X, bottom, Sum(walls_->Back().Size(), TotalDepth3D()))};
  return IsTriangleBackFace(std::span<const TPoint>(p, 3));
}

// Call this before BeginSideWall or any gradient fill: those clear the brush so that the body
// keeps the gradient visible, and setting the brush afterwards would paint over it.
void TCustomChart::PrepareWallCanvas(TCustomChartWall& Wall) {
  TCanvas3D& canvas = Canvas();
  canvas.ApplyPen(Wall.Pen());
  if (Wall.Transparent())
    canvas.Brush().SetStyle(bsClear);
  else
    ApplyContrastBrush(Wall.Color(), Wall.Brush(), Wall.Brush().Color());
}

// Later walls paint over earlier ones, so the order of the calls matters. Side walls and a back
// wall that face the viewer are left to DrawFrontWalls, which makes the opposite tests after the
// series. AutoHide is not looked at here; it only affects the front pass.
void TCustomChart::DrawWalls() {
  if (!ChartUsesAxes()) return;
  if (View3D() && WallsOn() && walls_->Right().Visible() && !IsRightWallInFront()) DrawRightWall();
  // There is no View3D test on this line, since a 2D chart shows its back wall too, as a flat
  // rectangle.
  if (WallsOn() && walls_->Back().Visible() && !IsDepthFaceVisible(TotalDepth3D())) DrawBackWall();
  if (!View3D() || !WallsOn()) return;
  if (walls_->Left().Visible() && !IsLeftWallInFront()) DrawLeftWall();
  // The bottom wall has no turn in the front pass, so it is drawn here whichever way it faces.
  if (walls_->Bottom().Visible()) DrawBottomWall();
  if (IsDepthFaceVisible(0)) {
    for (TChartAxis* axis : {TopAxis(), BottomAxis()})
      if (axis && axis->ShownNow()) axis->DrawAxis(true);
  }
}

void TCustomChart::DrawFrontWalls() {
  if (!ChartUsesAxes() || !View3D()) return;
  if (IsRightWallInFront()) {
    if (walls_->Right().ShouldDraw()) DrawRightWall();
    // The axis is drawn again even when the wall is auto-hidden, and after the wall, which would
    // otherwise cover it.
    RedrawAxisOverWall(RightAxis());
  }
  if (IsLeftWallInFront()) {
    if (walls_->Left().ShouldDraw()) DrawLeftWall();
    RedrawAxisOverWall(LeftAxis());
  }
  if (IsDepthFaceVisible(TotalDepth3D())) {
    RedrawBackWallGrid(TopAxis());
    RedrawBackWallGrid(BottomAxis());
    if (walls_->Back().ShouldDraw()) DrawBackWall();
  }
}

void TCustomChart::RedrawAxisOverWall(TChartAxis* Axis) {
  if (!Axis || !Axis->ShownNow()) return;
  // The flag belongs to the axis and outlives this drawing, so its earlier value is put back, also
  // when DrawAxis throws.
  const bool saved = Axis->SkipBackGrid();
  Axis->SetSkipBackGrid(true);
  TScopeExit restore([&] { Axis->SetSkipBackGrid(saved); });
  Axis->DrawAxis(false);
}

// Seen from behind, the back wall's grid is drawn again over the series,
// without the grid on the side walls.
void TCustomChart::RedrawBackWallGrid(TChartAxis* Axis) {
  if (!Axis || !IsAxisVisible(*Axis)) return;
  const bool saved = Axis->SkipSideGrid();
  Axis->SetSkipSideGrid(true);
  TScopeExit restore([&] { Axis->SetSkipSideGrid(saved); });
  Axis->DrawGridLines();
}

void TCustomChart::DrawRightWall() {
  TChartRightWall& wall = walls_->Right();
  // The method is public, so it repeats the tests that DrawWalls and DrawFrontWalls have already
  // made.
  if (!wall.Visible() || !ChartUsesAxes() || !View3D() || !WallsOn()) return;
  TCanvas3D& canvas = Canvas();
  const TRect& r = ChartRect();
  const int bottom = Sum(r.Bottom, GetAxisWallSize(BottomAxis()));
  PrepareWallCanvas(wall);
  TBlendSection blend(canvas, wall.BeginSideWall(r.Right, bottom));
  if (wall.Size() > 0) {
    // A visible back wall lengthens the box so that the corner behind the plot is closed: depth 30
    // and a back wall of 5 give a box from 0 to 35.
    const int back = walls_->Back().Visible() ? walls_->Back().Size() : 0;
    canvas.Cube(r.Right, Sum(r.Right, wall.Size()), r.Top, bottom, 0, Sum(TotalDepth3D(), back),
                wall.UsesDarkSides());
  } else {
    canvas.RectangleAtX(r.Right, r.Top, bottom, 0, Sum(TotalDepth3D(), 1));
  }
  blend.Finish();
}

// Draws even a hidden wall, so the caller tests Visible or ShouldDraw first. The thickness goes
// outwards from the chart's left edge, which leaves the plot its full width.
void TCustomChart::DrawLeftWall() {
  TChartWall& wall = walls_->Left();
  if (!View3D() || !WallsOn()) return;
  TCanvas3D& canvas = Canvas();
  const TRect& r = ChartRect();
  const int bottom = Sum(r.Bottom, GetAxisWallSize(BottomAxis()));
  PrepareWallCanvas(wall);
  TBlendSection blend(canvas, wall.BeginSideWall(r.Left, bottom));
  if (wall.Size() > 0)
    canvas.Cube(Sum(r.Left, -static_cast<std::int64_t>(wall.Size())), r.Left, r.Top, bottom, 0, TotalDepth3D(),
                wall.UsesDarkSides());
  else
    canvas.RectangleAtX(r.Left, r.Top, bottom, 0, TotalDepth3D());
  blend.Finish();
}

void TCustomChart::DrawBackWall() {
  TChartBackWall& wall = walls_->Back();
  TCanvas3D& canvas = Canvas();
  const int depth = TotalDepth3D();
  PrepareWallCanvas(wall);
  const TRect& c = ChartRect();
  std::optional<TBlendSection> blend;
  auto beginBlend = [&](const TRect& R) {
    // The blend covers the projected bounds of the wall and has to begin before the first fill,
    // because it applies to what is drawn until Finish.
    if (wall.Transparency() > 0) blend.emplace(canvas, canvas.ProjectRectBounds(R, depth), wall.Transparency());
  };
  if (!View3D()) {
    const TRect R{c.Left, c.Top, Sum(c.Right, 1), Sum(c.Bottom, 1)};
    beginBlend(R);
    if (wall.HasVisibleGradient() && !wall.Transparent()) {
      wall.GradientIfAny()->Draw(canvas, R);
      // The gradient has filled the surface; with a clear brush the rectangle adds only its
      // outline.
      canvas.Brush().SetStyle(bsClear);
    }
    canvas.DrawRectangle(R);
  } else if (WallsOn()) {
    // The thickness follows the sign of the depth, so the wall always grows away from the plot:
    // size 5 spans 30 to 35 at depth 30, and -30 to -35 at depth -30.
    const int T = depth < 0 ? -wall.Size() : wall.Size();
    TRect R = c;
    if (wall.Size() > 0)
      R = TRect{Sum(c.Left, -static_cast<std::int64_t>(GetAxisWallSize(LeftAxis()))), c.Top, c.Right,
                Sum(c.Bottom, GetAxisWallSize(BottomAxis()))};
    beginBlend(R);
    if (!wall.Transparent() && wall.HasVisibleGradient()) {
      const TDezGradient& g = *wall.GradientIfAny();
      // An orthogonal view keeps the rectangle upright, so its projection can be filled directly.
      // A full 3D canvas projects by itself and needs only the depth; any other view gets the four
      // projected corners.
      if (View3DOptions().Orthogonal()) {
        g.Draw(canvas, canvas.ProjectRect(R, depth));
      } else if (canvas.RendersFull3D()) {
        canvas.SetGradientZ(depth);
        // The gradient depth is canvas state: left set, it would move later gradients to the back
        // wall as well.
        TScopeExit reset([&] { canvas.SetGradientZ(0); });
        g.Draw(canvas, R);
      } else {
        g.DrawQuad(canvas, canvas.ProjectRectCorners(R, depth));
      }
      if (!canvas.RendersFull3D()) canvas.Brush().SetStyle(bsClear);
    }
    if (wall.Size() > 0)
      canvas.CubeRect(R, depth, Sum(depth, T), wall.UsesDarkSides());
    else
      canvas.Rectangle3D(R, depth);
  }
  if (BackImageInside()) {
    // The image is drawn inside the same blend as the wall, one pixel in from the left and top
    // when a pen is visible, so that it leaves those lines uncovered.
    TRect R = c;
    if (wall.Pen().Visible()) {
      R.Left = Sum(R.Left, 1);
      R.Top = Sum(R.Top, 1);
    }
    DrawBackImage(R, depth);
  }
  if (blend) blend->Finish();
}

void TCustomChart::DrawBottomWall() {
  TChartWall& wall = walls_->Bottom();
  TCanvas3D& canvas = Canvas();
  const TRect& c = ChartRect();
  const int depth = TotalDepth3D();
  PrepareWallCanvas(wall);
  const int Y = canvas.RendersFull3D() ? Sum(c.Bottom, 1) : c.Bottom;
  int X0 = c.Left;
  // An auto-hidden left wall facing the viewer is not drawn, so the floor is extended over its
  // thickness: Left 50 and a wall of 4 start it at 46.
  if (walls_->Left().Visible() && walls_->Left().AutoHide() && IsLeftWallInFront())
    X0 = Sum(X0, -static_cast<std::int64_t>(GetAxisWallSize(LeftAxis())));
  std::optional<TBlendSection> blend;
  if (!wall.Transparent()) {
    // The corners run around the floor, front left, back left, back right, front right; another
    // order could make the quad cross itself.
    const TFourPoints p{canvas.ProjectPoint(X0, c.Bottom, 0), canvas.ProjectPoint(X0, c.Bottom, depth),
                        canvas.ProjectPoint(c.Right, c.Bottom, depth), canvas.ProjectPoint(c.Right, c.Bottom, 0)};
    if (wall.Transparency() > 0) blend.emplace(canvas, BoundsOfPoints(p), wall.Transparency());
    if (wall.HasVisibleGradient()) {
      wall.GradientIfAny()->DrawQuad(canvas, p);
      canvas.Brush().SetStyle(bsClear);
    }
  }
  if (wall.Size() > 0)
    canvas.Cube(X0, c.Right, Y, Sum(Y, wall.Size()), 0, depth, wall.UsesDarkSides());
  else
    canvas.RectangleAtY(X0, Y, c.Right, 0, depth);
  if (blend) blend->Finish();
}

}  // namespace plotvane
