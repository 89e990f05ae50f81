// The raster canvas's projection of 3D positions and its inverse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"

namespace plotvane {
namespace {

using rastertest::RasterChart;

// Checks where the canvas puts 3D points on the screen and that unprojection brings them back.
// Each case describes its view in a ViewSetup, Start copies that into the chart's options and
// begins the chart, and the tests then ask the canvas to project points. Expected values follow
// from distances to the projection centre and to the depth centre. The later tests cover flat
// charts, suspended rotation, views that cannot be inverted and extreme perspective, where the
// results must still be usable numbers.
struct ViewSetup {
  // The cases name these fields in designated initializers, which C++ accepts only in declaration
  // order, so moving a field stops them compiling. Fields a case leaves out take the values here,
  // not the options' own starting values.
  bool Orthogonal = true;
  int OrthoAngle = 45;
  int Rotation = 0;
  int Elevation = 0;
  int Tilt = 0;
  int Perspective = 0;
  int Zoom = 100;
  int HorizOffset = 0;
  int VertOffset = 0;
};

// A 3D chart of (0, 0, 200, 100): projection centre (100, 50), depth
// centre 10.
void Start(RasterChart& chart, const ViewSetup& v, bool is3D = true) {
  chart.options.SetOrthogonal(v.Orthogonal);
  chart.options.SetOrthoAngle(v.OrthoAngle);
  chart.options.SetRotation(v.Rotation);
  chart.options.SetElevation(v.Elevation);
  chart.options.SetTilt(v.Tilt);
  chart.options.SetPerspective(v.Perspective);
  chart.options.SetZoom(v.Zoom);
  chart.options.SetHorizOffset(v.HorizOffset);
  chart.options.SetVertOffset(v.VertOffset);
  // Begin comes after all the setters because the chart takes its view from the options when it
  // starts. The depth of 20 is what puts the depth centre at 10.
  chart.Begin(200, 100, is3D, 20);
}

struct ProjectionCase {
  const char* name;
  ViewSetup view;
  TPoint3D point;
  TPoint expected;
};

TEST(RasterProjection, Table) {
  // In the rotation 30, elevation 20 row, (150, 30, 20) lies (50, -20, 10) from the centres.
  // Rotation gives x = 50 cos 30 - 10 sin 30 = 38.3 and depth 50 sin 30 + 10 cos 30 = 33.7;
  // elevation gives y = -20 cos 20 + 33.7 sin 20 = -7.3, so the point shows at (138, 43). In the
  // perspective row the offset (100, 50) is divided by 1.1 at 200 behind the depth centre, giving
  // (191, 95).
  const ProjectionCase cases[] = {
      {"ortho 45 at depth", {}, {100, 50, 10}, {110, 40}},
      {"ortho 45 front plane", {}, {100, 50, 0}, {100, 50}},
      {"ortho 135 mirrors depth left", {.OrthoAngle = 135}, {100, 50, 10}, {90, 40}},
      {"ortho 90 runs straight up (no huge tangent)", {.OrthoAngle = 90}, {100, 50, 10}, {110, 40}},
      {"ortho zoom 200 doubles distances", {.Zoom = 200}, {110, 40, 0}, {120, 30}},
      {"ortho offsets", {.HorizOffset = 7, .VertOffset = -3}, {100, 50, 0}, {107, 47}},
      {"rotated identity, any depth", {.Orthogonal = false}, {30, 20, 99}, {30, 20}},
      {"rotated identity with offsets", {.Orthogonal = false, .HorizOffset = 5, .VertOffset = 6}, {30, 20, 7},
       {35, 26}},
      {"rotation 90: depth runs left", {.Orthogonal = false, .Rotation = 90}, {100, 50, 30}, {80, 50}},
      {"rotation 90: width runs in depth", {.Orthogonal = false, .Rotation = 90}, {150, 50, 10}, {100, 50}},
      {"elevation 90: depth runs down", {.Orthogonal = false, .Elevation = 90}, {100, 50, 30}, {100, 70}},
      {"tilt 90 turns x onto y", {.Orthogonal = false, .Tilt = 90}, {150, 50, 10}, {100, 100}},
      {"rotation 30 elevation 20", {.Orthogonal = false, .Rotation = 30, .Elevation = 20}, {150, 30, 20}, {138, 43}},
      {"perspective shrinks far points", {.Orthogonal = false, .Perspective = 15}, {200, 100, 210}, {191, 95}},
      {"rotated zoom 200", {.Orthogonal = false, .Zoom = 200}, {110, 40, 10}, {120, 30}},
  };
  for (const ProjectionCase& c : cases) {
    RasterChart chart;
    Start(chart, c.view);
    EXPECT_EQ(chart.canvas.ProjectPoint(c.point.X, c.point.Y, c.point.Z), c.expected) << c.name;
    // The other entry points agree.
    EXPECT_EQ(chart.canvas.ProjectPoint3D(c.point), c.expected) << c.name;
    // ProjectInPlace overwrites the point it reads, so p is filled afresh from the case and only
    // the depth is passed separately.
    TPoint p{c.point.X, c.point.Y};
    chart.canvas.ProjectInPlace(p, c.point.Z);
    EXPECT_EQ(p, c.expected) << c.name;
    TPoint f;
    chart.canvas.ProjectFloat(f, c.point.X, c.point.Y, c.point.Z);
    EXPECT_EQ(f, c.expected) << c.name;
  }
}

TEST(RasterProjection, FlatChartsAndSuspendedRotation) {
  RasterChart flat;
  // Rotation and zoom are set to values that would clearly move the point, so an unchanged (33,
  // 44) shows that a flat chart ignores them, and the depth too.
  Start(flat, {.Orthogonal = false, .Rotation = 40, .Zoom = 300}, /*is3D=*/false);
  EXPECT_EQ(flat.canvas.ProjectPoint(33, 44, 55), (TPoint{33, 44}));
  // Starting at (-1, -1) makes an output that is never written fail the comparison.
  TPoint f{-1, -1};
  flat.canvas.ProjectFloat(f, 10.4, 12.6, 5);
  EXPECT_EQ(f, (TPoint{10, 13}));  // rounded, never left undefined

  // Suspending the rotation flattens a rotated view only.
  RasterChart rotated;
  Start(rotated, {.Orthogonal = false, .Rotation = 40});
  // Taken before the suspension, so the last check compares with the canvas's own rotated result
  // and not with a fixed number.
  const TPoint turned = rotated.canvas.ProjectPoint(150, 50, 10);
  rotated.canvas.BeginNoRotation();
  // Suspensions nest: after two begins, the first end still leaves the view flat and only the
  // second restores the rotation.
  rotated.canvas.BeginNoRotation();
  EXPECT_EQ(rotated.canvas.ProjectPoint(150, 50, 10), (TPoint{150, 50}));
  rotated.canvas.EndNoRotation();
  EXPECT_EQ(rotated.canvas.ProjectPoint(150, 50, 10), (TPoint{150, 50}));
  rotated.canvas.EndNoRotation();
  EXPECT_EQ(rotated.canvas.ProjectPoint(150, 50, 10), turned);

  RasterChart ortho;
  Start(ortho, {});
  ortho.canvas.BeginNoRotation();
  // The orthogonal depth shift stays in force while rotation is suspended: depth 10 still moves
  // the point by (10, -10).
  EXPECT_EQ(ortho.canvas.ProjectPoint(100, 50, 10), (TPoint{110, 40}));
  ortho.canvas.EndNoRotation();
}

TEST(RasterProjection, UnprojectionInvertsTheProjection) {
  const std::vector<std::pair<const char*, ViewSetup>> views = {
      {"ortho 45", {}},
      {"ortho 135 zoom 150 offsets", {.OrthoAngle = 135, .Zoom = 150, .HorizOffset = 9, .VertOffset = -4}},
      {"ortho 60", {.OrthoAngle = 60}},
      {"rotated default", {.Orthogonal = false, .Rotation = 345, .Elevation = 345}},
      {"rotated with tilt", {.Orthogonal = false, .Rotation = 20, .Elevation = 30, .Tilt = 25}},
      {"rotated with perspective", {.Orthogonal = false, .Rotation = 330, .Elevation = 350, .Perspective = 40}},
      {"rotated everything", {.Orthogonal = false, .Rotation = 35, .Elevation = 320, .Tilt = 350, .Perspective = 15,
                              .Zoom = 130, .HorizOffset = 12, .VertOffset = 8}},
  };
  for (const auto& [name, view] : views) {
    RasterChart chart;
    Start(chart, view);
    // Keeps the largest error of the 3 x 11 x 11 grid, so a broken view reports one failure with
    // its name instead of up to 363.
    int worst = 0;
    for (int z : {0, 7, 20}) {
      for (int y = -20; y <= 120; y += 14) {
        // The grid runs past the 200 x 100 chart on every side, so points outside the rectangle
        // must invert as well.
        for (int x = -30; x <= 230; x += 26) {
          const TPoint p = chart.canvas.ProjectPoint(x, y, z);
          int ux = p.X, uy = p.Y;
          // A screen point alone fits many chart points, so the depth used for projecting has to
          // be handed back; ux and uy are replaced in place.
          chart.canvas.UnprojectPoint(ux, uy, z);
          worst = std::max({worst, std::abs(ux - x), std::abs(uy - y)});
        }
      }
    }
    // Only the rounding of the screen point remains.
    EXPECT_LE(worst, 1) << name;
  }
}

TEST(RasterProjection, UnprojectionLeavesPointsAloneWhenItCannotSolve) {
  RasterChart zoom0;
  Start(zoom0, {.Zoom = 0});
  EXPECT_EQ(zoom0.canvas.ProjectPoint(10, 20, 5), (TPoint{100, 50}));  // everything on the centre
  int x = 17, y = 23;
  zoom0.canvas.UnprojectPoint(x, y, 5);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 23);

  // Seen edge-on, many chart points share one screen point.
  RasterChart edge;
  // At 90 degrees a change in x becomes a change in depth, so without perspective every x at depth
  // 10 lands on screen x 100 and cannot be recovered.
  Start(edge, {.Orthogonal = false, .Rotation = 90});
  x = 120;
  y = 60;
  edge.canvas.UnprojectPoint(x, y, 10);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 60);

  RasterChart flat;
  Start(flat, {}, false);
  x = 5;
  y = 6;
  flat.canvas.UnprojectPoint(x, y, 99);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
}

TEST(RasterProjection, StrongPerspectiveStaysFinite) {
  // A perspective and zoom whose divisor reaches zero or below for near
  // points: they are held at the nearest distance, never at infinity.
  RasterChart chart;
  Start(chart, {.Orthogonal = false, .Perspective = 100000, .Zoom = 400});
  // Makes sure perspective is really active, since the loop below would prove nothing without it.
  EXPECT_GT(chart.canvas.PerspectiveScale(), 0);
  for (int z : {-5000, -100, -10, 0, 10, 100, 5000}) {
    for (int x : {-1000, 0, 1000}) {
      const TPoint p = chart.canvas.ProjectPoint(x, 80, z);
      // The bound is well inside the range of int, so a coordinate that overflowed or ran off
      // towards infinity would be caught.
      EXPECT_LT(std::abs(p.X), 100000000) << x << "," << z;
      EXPECT_LT(std::abs(p.Y), 100000000) << x << "," << z;
    }
  }
  // A zero-width chart rectangle divides by 1, not 0.
  RasterChart narrow;
  narrow.options.SetOrthogonal(false);
  narrow.canvas.BeginDraw(&narrow.screen.Canvas(), &narrow.options, clWhite, true, TRect{0, 0, 20, 20});
  // Replaces the rectangle given to BeginDraw by one of no width. SetPerspective and SetZoom are
  // not called here, so the expected 0.1 also depends on the options' starting values.
  narrow.canvas.CalcProjection(10, TRect{}, TRect{10, 10, 10, 10});
  EXPECT_DOUBLE_EQ(narrow.canvas.PerspectiveScale(), 15 * 1.0 / 150.0);
}

TEST(RasterProjection, ProjectionCentreAndFactors) {
  RasterChart chart;
  Start(chart, {.OrthoAngle = 100, .HorizOffset = 3, .VertOffset = 4});
  EXPECT_EQ(chart.canvas.XCenter(), 100);
  EXPECT_EQ(chart.canvas.YCenter(), 50);
  EXPECT_EQ(chart.canvas.ZCenter(), 10);
  EXPECT_EQ(chart.canvas.ScreenCenterX(), 103);
  EXPECT_EQ(chart.canvas.ScreenCenterY(), 54);
  EXPECT_EQ(chart.canvas.OrthoFactorX(), -1.0);
  // Beyond 90 degrees the angle is mirrored: 100 becomes 180 - 100 = 80 for the vertical factor,
  // and the horizontal factor turns to -1.
  EXPECT_NEAR(chart.canvas.OrthoFactorY(), std::tan(80 * 3.14159265358979 / 180), 1e-9);
  // Halves of the depth round to even; centres divide toward zero.
  chart.canvas.CalcProjection(5, TRect{}, TRect{-7, -3, 0, 0});
  // Half of 5 is 2.5 and gives 2. The centres -3.5 and -1.5 become -3 and -1, where rounding down
  // would give -4 and -2.
  EXPECT_EQ(chart.canvas.ZCenter(), 2);
  EXPECT_EQ(chart.canvas.XCenter(), -3);
  EXPECT_EQ(chart.canvas.YCenter(), -1);
}

}  // namespace
}  // namespace plotvane
