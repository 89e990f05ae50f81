// 3D shapes of the raster canvas: which faces are drawn, in which order,
// with which corners and colours; checked by recording the faces and by
// pixel probes.

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using rastertest::BasicRasterChart;
using plotvane::testing::PicturesMatch;
using rastertest::Inked;
using rastertest::InkBounds;
using rastertest::RasterChart;

// Draws as usual and remembers every face, polygon, polyline and line.
struct FaceRecorder : TDezCanvas3D {
  struct Figure {
    std::vector<TPoint> points;
    TColor brush = 0;
  };
  std::vector<Figure> quads, polygons, polylines, lines;
  void DrawQuadBuffer() override {
    quads.push_back({{QuadBuffer().begin(), QuadBuffer().end()}, Brush().Color()});
    TDezCanvas3D::DrawQuadBuffer();
  }
  void Polygon(std::span<const TPoint> Points) override {
    polygons.push_back({{Points.begin(), Points.end()}, Brush().Color()});
    TDezCanvas3D::Polygon(Points);
  }
  void Polyline(std::span<const TPoint> Points) override {
    polylines.push_back({{Points.begin(), Points.end()}, Brush().Color()});
    TDezCanvas3D::Polyline(Points);
  }
  void DrawLine(int X0, int Y0, int X1, int Y1) override {
    lines.push_back({{TPoint{X0, Y0}, TPoint{X1, Y1}}, Brush().Color()});
    TDezCanvas3D::DrawLine(X0, Y0, X1, Y1);
  }
  void Forget() {
    quads.clear();
    polygons.clear();
    polylines.clear();
    lines.clear();
  }
};
using RecordedChart = BasicRasterChart<FaceRecorder>;

// Orthogonal 45 degrees on a 200 x 200 picture: (X, Y, Z) shows at
// (X + Z, Y - Z).
TPoint Ortho(int x, int y, int z) { return TPoint{x + z, y - z}; }

constexpr TColor kBase = 0x6496C8;  // red 200, green 150, blue 100

TEST(RasterCube, FaceColoursSeenFromTheFront) {
  RasterChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  chart.canvas.Cube(50, 120, 60, 130, 0, 30, true);
  EXPECT_EQ(chart.At(80, 100), kBase);                   // front
  EXPECT_EQ(chart.At(135, 90), DarkenColor(kBase, 128)); // right, 128 darker
  EXPECT_EQ(chart.At(100, 45), DarkenColor(kBase, 64));  // top, 64 darker
  EXPECT_EQ(chart.At(45, 100), clWhite);                 // no left face
  EXPECT_EQ(chart.At(100, 140), clWhite);                // no bottom face
  // The brush keeps the last darkened colour.
  EXPECT_EQ(chart.canvas.Brush().Color(), DarkenColor(kBase, 64));

  RasterChart plain;
  plain.Begin(200, 200, true, 0);
  plain.SolidFill(kBase);
  plain.canvas.Cube(50, 120, 60, 130, 0, 30, false);
  EXPECT_EQ(plain.At(135, 90), kBase);
  EXPECT_EQ(plain.At(100, 45), kBase);
}

TEST(RasterCube, FaceOrderAndCorners) {
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  chart.canvas.Cube(50, 120, 60, 130, 0, 30, true);
  ASSERT_EQ(chart.canvas.quads.size(), 3u);
  EXPECT_EQ(chart.canvas.quads[0].points,
            (std::vector<TPoint>{Ortho(50, 60, 0), Ortho(120, 60, 0), Ortho(120, 130, 0), Ortho(50, 130, 0)}));
  EXPECT_EQ(chart.canvas.quads[1].points,
            (std::vector<TPoint>{Ortho(120, 60, 0), Ortho(120, 60, 30), Ortho(120, 130, 30), Ortho(120, 130, 0)}));
  EXPECT_EQ(chart.canvas.quads[2].points,
            (std::vector<TPoint>{Ortho(50, 60, 0), Ortho(120, 60, 0), Ortho(120, 60, 30), Ortho(50, 60, 30)}));
  EXPECT_EQ(chart.canvas.quads[0].brush, kBase);
  EXPECT_EQ(chart.canvas.quads[1].brush, DarkenColor(kBase, 128));
  EXPECT_EQ(chart.canvas.quads[2].brush, DarkenColor(kBase, 64));

  // With a clear brush every face but the back one is outlined.
  chart.canvas.Forget();
  chart.canvas.Brush().SetStyle(bsClear);
  chart.canvas.Pen().SetStyle(psSolid);
  chart.canvas.Cube(50, 120, 60, 130, 0, 30, false);
  ASSERT_EQ(chart.canvas.quads.size(), 5u);
  EXPECT_EQ(chart.canvas.quads[0].points[0], Ortho(50, 60, 0));   // front
  EXPECT_EQ(chart.canvas.quads[2].points[0], Ortho(50, 60, 0));   // left
  EXPECT_EQ(chart.canvas.quads[2].points[1], Ortho(50, 60, 30));
  EXPECT_EQ(chart.canvas.quads[4].points[0], Ortho(50, 130, 0));  // bottom
}

TEST(RasterCube, SeenFromBehindDrawsTheBackFace) {
  // With the depth running backwards the front face turns away.
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  chart.canvas.Cube(120, 50, 60, 130, 0, 30, false);  // Left > Right mirrors the box
  ASSERT_FALSE(chart.canvas.quads.empty());
  EXPECT_EQ(chart.canvas.quads[0].points[0], Ortho(120, 60, 30));
}

TEST(RasterCone, CylinderIsConeAtOneHundredPercent) {
  for (bool vertical : {true, false}) {
    RecordedChart cylinder, cone;
    for (RecordedChart* c : {&cylinder, &cone}) {
      c->options.SetOrthogonal(false);
      c->options.SetRotation(20);
      c->options.SetElevation(340);
      c->Begin(200, 200, true, 40);
      c->SolidFill(kBase);
      c->canvas.Pen().SetStyle(psSolid);
    }
    cylinder.canvas.Cylinder(vertical, 60, 40, 140, 160, 0, 40, true);
    cone.canvas.Cone(vertical, 60, 40, 140, 160, 0, 40, true, 100);
    EXPECT_TRUE(PicturesMatch(vertical ? "cylinder_vertical" : "cylinder_horizontal", cylinder.Pixels(),
                              cone.Pixels(), 0, 0));
    ASSERT_EQ(cylinder.canvas.polygons.size(), cone.canvas.polygons.size());
    for (std::size_t i = 0; i < cone.canvas.polygons.size(); ++i) {
      EXPECT_EQ(cylinder.canvas.polygons[i].points, cone.canvas.polygons[i].points);
    }
    // Both ends are full circles: the cap has the side's width.
    const auto& cap = cone.canvas.polygons.back().points;
    ASSERT_EQ(cap.size(), 16u);
    EXPECT_GT(BoundsOfPoints(cap).Width() + BoundsOfPoints(cap).Height(), 60) << vertical;
    EXPECT_GT(InkBounds(cone.Pixels()).Width(), 70) << vertical;
  }
}

// The circle's polygon takes the canvas's count of sides: four makes a
// square prism turned on its edge, its cap corners on the axes through the
// centre. The count stays between 3 and the maximum.
TEST(RasterCone, CylinderSidesFollowTheCanvasCount) {
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  EXPECT_EQ(chart.canvas.CylinderSides(), 16);
  chart.canvas.SetCylinderSides(4);
  chart.canvas.Cylinder(true, 60, 40, 140, 160, 0, 40, false);
  const auto& cap = chart.canvas.polygons.back().points;
  EXPECT_EQ(cap, (std::vector<TPoint>{Ortho(140, 40, 20), Ortho(100, 40, 40), Ortho(60, 40, 20), Ortho(100, 40, 0)}));
  EXPECT_LE(chart.canvas.quads.size(), 4u);
  chart.canvas.SetCylinderSides(1);
  EXPECT_EQ(chart.canvas.CylinderSides(), 3);
  chart.canvas.SetCylinderSides(100000);
  EXPECT_EQ(chart.canvas.CylinderSides(), TCanvas3D::MaxCylinderSides);
}

TEST(RasterCone, SideFacesDarkenInStepsOfEight) {
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  chart.canvas.Cone(true, 60, 40, 140, 160, 0, 40, true, 0);
  const auto& quads = chart.canvas.quads;
  ASSERT_GE(quads.size(), 3u);
  // A tip: every narrow point is the apex.
  EXPECT_EQ(quads[0].points[0], quads[0].points[3]);
  int last = -1;
  for (std::size_t i = 0; i + 1 < quads.size(); ++i) {
    int j = -1;
    for (int k = 0; k < 15; ++k)
      if (quads[i].brush == DarkenColor(kBase, 8 * k)) j = k;
    ASSERT_GE(j, 0) << i;
    EXPECT_GT(j, last);
    last = j;
  }
  // The cap comes last, 64 darker than the base.
  EXPECT_EQ(chart.canvas.polygons.back().brush, DarkenColor(kBase, 64));
  EXPECT_EQ(chart.canvas.polygons.back().points.size(), 16u);
  // Seen from the front, the side facing the viewer is shaded on the
  // right of the apex.
  EXPECT_NE(chart.At(100, 140), clWhite);
}

TEST(RasterPyramid, FrontViewFaces) {
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  chart.canvas.Pyramid(true, 50, 40, 130, 150, 0, 40, true);
  // Front and right triangles; the left and back ones turn away, and the
  // base is seen from above only in other views.
  ASSERT_EQ(chart.canvas.polygons.size(), 2u);
  const TPoint apex = Ortho(90, 40, 20);
  EXPECT_EQ(chart.canvas.polygons[0].points,
            (std::vector<TPoint>{Ortho(50, 150, 0), apex, Ortho(130, 150, 0)}));
  EXPECT_EQ(chart.canvas.polygons[0].brush, kBase);
  EXPECT_EQ(chart.canvas.polygons[1].points, (std::vector<TPoint>{Ortho(130, 150, 0), apex, Ortho(130, 150, 40)}));
  EXPECT_EQ(chart.canvas.polygons[1].brush, DarkenColor(kBase, 128));

  // Upside down (Top below Bottom) the base is on top and shows.
  chart.canvas.Forget();
  chart.SolidFill(kBase);
  chart.canvas.Pyramid(true, 50, 150, 130, 40, 0, 40, true);
  ASSERT_FALSE(chart.canvas.quads.empty());
  EXPECT_EQ(chart.canvas.quads.back().points[0], Ortho(50, 40, 0));
  EXPECT_EQ(chart.canvas.quads.back().brush, DarkenColor(kBase, 64));

  // Horizontal: the apex at the right.
  chart.canvas.Forget();
  chart.SolidFill(kBase);
  chart.canvas.Pyramid(false, 50, 40, 150, 120, 0, 40, false);
  ASSERT_FALSE(chart.canvas.polygons.empty());
  EXPECT_EQ(chart.canvas.polygons[0].points[1], Ortho(150, 80, 20));
}

TEST(RasterPyramid, TruncatedPyramidOrder) {
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  chart.SolidFill(kBase);
  chart.canvas.Pen().SetStyle(psSolid);
  chart.canvas.TruncatedPyramid(TRect{50, 40, 130, 150}, 0, 40, 20, 10);
  const auto& q = chart.canvas.quads;
  ASSERT_GE(q.size(), 3u);
  // The base first, the top face last.
  EXPECT_EQ(q.front().points[0], Ortho(50, 150, 0));
  EXPECT_EQ(q.back().points, (std::vector<TPoint>{Ortho(70, 40, 10), Ortho(110, 40, 10), Ortho(110, 40, 30),
                                                  Ortho(70, 40, 30)}));
  // Without a top and depth: the base and at most the far face.
  chart.canvas.Forget();
  chart.canvas.TruncatedPyramid(TRect{50, 40, 130, 150}, 20, 20, 0, 0);
  EXPECT_LE(chart.canvas.quads.size(), 2u);
  EXPECT_EQ(chart.canvas.quads.front().points[0], Ortho(50, 150, 20));
}

TEST(RasterPie3D, PointsPerArcAndPolygons) {
  struct Case {
    double start, end;
    int donut;
    std::size_t firstPolygon;  // points of the first polygon drawn
  } cases[] = {
      {0, std::numbers::pi / 2, 0, 47 + 1},       // front face: centre + 47 arc points
      {0, 2 * std::numbers::pi, 0, 96 + 1},       // a full turn: 96 points
      {0, std::numbers::pi / 2, 50, 2 * 47},      // the hole's wall first
      {1.0, 1.0, 0, 2 + 1},                        // no angle: 2 points
  };
  for (const Case& c : cases) {
    RecordedChart chart;
    chart.Begin(300, 300, true, 0);
    chart.SolidFill(kBase);
    chart.canvas.Pie3D(150, 150, 100, 80, 0, 30, c.start, c.end, true, false, c.donut, nullptr);
    ASSERT_FALSE(chart.canvas.polygons.empty());
    EXPECT_EQ(chart.canvas.polygons.front().points.size(), c.firstPolygon) << c.start << " " << c.end;
  }
}

TEST(RasterPie3D, QuarterSliceFacesAndColours) {
  RecordedChart chart;
  chart.Begin(300, 300, true, 0);
  chart.SolidFill(kBase);
  // From -90 to 0 degrees: the lower right quarter, its outer wall faces
  // the viewer and its start side lies right of the centre.
  chart.canvas.Pie3D(150, 150, 100, 80, 0, 30, -std::numbers::pi / 2, 0, true, true, 0, nullptr);
  // Front face in the base colour at the centre.
  EXPECT_EQ(chart.At(180, 170), kBase);
  ASSERT_GE(chart.canvas.polygons.size(), 2u);
  const auto& front = chart.canvas.polygons[chart.canvas.quads.size()];
  EXPECT_EQ(front.points.front(), (TPoint{150, 150}));
  EXPECT_EQ(front.brush, kBase);
  // The wall strip after it, 32 darker.
  EXPECT_EQ(chart.canvas.polygons.back().brush, DarkenColor(kBase, 32));
}

TEST(RasterPie3D, GradientFillsTheFaces) {
  RasterChart chart;
  chart.Begin(300, 300, true, 0);
  chart.SolidFill(kBase);
  TDezGradient gradient;
  gradient.SetStartColor(clRed);
  gradient.SetEndColor(clRed);
  chart.canvas.Pie3D(150, 150, 100, 80, 0, 30, -std::numbers::pi / 2, 0, false, false, 0, &gradient);
  EXPECT_EQ(chart.At(180, 170), clRed);
  EXPECT_EQ(chart.At(120, 120), clWhite);  // the clip kept the fill inside
  chart.SolidFill(clBlack);
  chart.canvas.FillRect(TRect{0, 0, 300, 300});
  EXPECT_EQ(chart.At(5, 5), clBlack);  // and was removed
}

TEST(RasterArrow, Geometry) {
  RecordedChart chart;
  chart.Begin(200, 200, false);
  chart.canvas.DrawArrowEx(true, TPoint{20, 100}, TPoint{120, 100}, 20, 30, 0, 50);
  ASSERT_EQ(chart.canvas.polygons.size(), 1u);
  EXPECT_EQ(chart.canvas.polygons[0].points,
            (std::vector<TPoint>{{20, 105}, {20, 95}, {90, 95}, {90, 90}, {120, 100}, {90, 110}, {90, 105}}));
  // A head longer than the arrow covers it all.
  chart.canvas.Forget();
  chart.canvas.DrawArrowEx(true, TPoint{20, 100}, TPoint{120, 100}, 20, 500, 0, 50);
  EXPECT_EQ(chart.canvas.polygons[0].points[3], (TPoint{20, 90}));
  // Open arrow: shaft, then the two head strokes from the tip.
  chart.canvas.Forget();
  chart.canvas.DrawArrow(false, TPoint{100, 150}, TPoint{100, 50}, 20, 30, 0);
  ASSERT_EQ(chart.canvas.lines.size(), 3u);
  EXPECT_EQ(chart.canvas.lines[0].points, (std::vector<TPoint>{{100, 150}, {100, 50}}));
  EXPECT_EQ(chart.canvas.lines[1].points, (std::vector<TPoint>{{100, 50}, {110, 80}}));
  EXPECT_EQ(chart.canvas.lines[2].points, (std::vector<TPoint>{{100, 50}, {90, 80}}));
  // From equal to To draws nothing.
  chart.canvas.Forget();
  chart.canvas.DrawArrowEx(true, TPoint{5, 5}, TPoint{5, 5}, 20, 30, 0, 50);
  chart.canvas.DrawArrowEx(false, TPoint{5, 5}, TPoint{5, 5}, 20, 30, 0, 50);
  EXPECT_TRUE(chart.canvas.polygons.empty());
  EXPECT_TRUE(chart.canvas.lines.empty());
}

TEST(RasterFaces, BufferCornersAtTheirDepths) {
  RecordedChart chart;
  chart.Begin(200, 200, true, 0);
  auto& c = chart.canvas;
  c.Rectangle3D(TRect{10, 20, 30, 40}, 5);
  c.RectangleAtX(10, 20, 40, 1, 2);
  c.RectangleAtY(10, 20, 30, 1, 2);
  c.Plane3D({1, 2}, {3, 4}, {5, 6}, {7, 8}, 3);
  c.PlaneAlongDepth({1, 2}, {3, 4}, 5, 6);
  c.PlaneTwoDepths(TFourPoints{TPoint{1, 2}, TPoint{3, 4}, TPoint{5, 6}, TPoint{7, 8}}, 5, 6);
  using V = std::vector<TPoint>;
  const V expected[] = {
      {Ortho(10, 20, 5), Ortho(30, 20, 5), Ortho(30, 40, 5), Ortho(10, 40, 5)},
      {Ortho(10, 20, 1), Ortho(10, 20, 2), Ortho(10, 40, 2), Ortho(10, 40, 1)},
      {Ortho(10, 20, 1), Ortho(30, 20, 1), Ortho(30, 20, 2), Ortho(10, 20, 2)},
      {Ortho(1, 2, 3), Ortho(3, 4, 3), Ortho(5, 6, 3), Ortho(7, 8, 3)},
      {Ortho(1, 2, 5), Ortho(3, 4, 5), Ortho(3, 4, 6), Ortho(1, 2, 6)},
      {Ortho(1, 2, 5), Ortho(3, 4, 5), Ortho(5, 6, 6), Ortho(7, 8, 6)},
  };
  ASSERT_EQ(c.quads.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(c.quads[i].points, expected[i]) << i;

  c.Forget();
  const TPoint pts[3] = {{1, 1}, {9, 1}, {5, 7}};
  c.Polygon3D(pts, 4);
  c.Polyline3D(pts, 4);
  c.TriangleAtDepth(pts[0], pts[1], pts[2], 4);
  const V projected = {Ortho(1, 1, 4), Ortho(9, 1, 4), Ortho(5, 7, 4)};
  EXPECT_EQ(c.polygons[0].points, projected);
  EXPECT_EQ(c.polylines[0].points, projected);
  EXPECT_EQ(c.polygons[1].points, projected);
  c.Triangle3D(TTrianglePoints3D{TPoint3D{1, 1, 4}, TPoint3D{9, 1, 4}, TPoint3D{5, 7, 4}},
               TTriangleColors3D{clRed, clBlue, clLime});
  EXPECT_EQ(c.polygons[2].points, projected);
  EXPECT_EQ(c.polygons[2].brush, clRed);
}

TEST(RasterEllipse3D, FlatOrthogonalAndRotated) {
  RasterChart flat;
  flat.Begin(40, 40, false);
  flat.canvas.Brush().SetColor(clBlack);
  flat.canvas.Pen().SetColor(clBlack);
  flat.canvas.Ellipse3D(0, 0, 10, 10, 0);
  // A flat chart fills the 11 x 11 box.
  EXPECT_EQ(InkBounds(flat.Pixels()), (TRect{0, 0, 11, 11}));

  RasterChart ortho;
  ortho.Begin(100, 100, true, 0);
  ortho.SolidFill(clBlack);
  ortho.canvas.Ellipse3D(20, 40, 60, 80, 10);
  EXPECT_TRUE(Inked(ortho.Pixels(), 50, 50));  // centre moved by the depth
  EXPECT_FALSE(Inked(ortho.Pixels(), 28, 60));  // inside the box before it moved

  RecordedChart rotated;
  rotated.options.SetOrthogonal(false);
  rotated.Begin(200, 200, true, 20);
  rotated.SolidFill(clBlack);
  rotated.canvas.Pen().SetStyle(psSolid);
  rotated.canvas.Sphere(100, 100, 10, 30.4);
  // A 64-point outline around the filled ellipse, starting at the bottom.
  ASSERT_EQ(rotated.canvas.polylines.size(), 1u);
  const auto& outline = rotated.canvas.polylines[0].points;
  ASSERT_EQ(outline.size(), 64u);
  EXPECT_EQ(outline[0], rotated.canvas.ProjectPoint(100, 130, 10));
  EXPECT_TRUE(Inked(rotated.Pixels(), 100, 100));
  EXPECT_EQ(rotated.canvas.Pen().Style(), psSolid);  // restored after the fill
}

TEST(RasterPixels3D, PenWidthDecides) {
  RasterChart chart;
  chart.Begin(40, 40, true, 0);
  chart.canvas.SetPixel3D(10, 20, 5, clRed);
  EXPECT_EQ(chart.At(15, 15), clRed);
  EXPECT_EQ(chart.canvas.GetPixel3D(10, 20, 5), clRed);
  chart.canvas.Pen().SetWidth(3);
  chart.canvas.Pen().SetColor(clBlue);
  chart.canvas.SetPixel3D(20, 30, 5, clRed);
  // A pen-sized dot in the pen's colour; the colour argument is unused.
  EXPECT_EQ(chart.At(25, 25), clBlue);
  for (TPoint p : {TPoint{24, 25}, TPoint{26, 25}, TPoint{25, 24}, TPoint{25, 26}}) {
    const TColor c = chart.At(p.X, p.Y);
    EXPECT_TRUE(GetBValue(c) > 200 && GetRValue(c) < 160) << p.X << "," << p.Y;
  }
  EXPECT_EQ(chart.At(28, 25), clWhite);
}

TEST(RasterDonutSlice, RingWithAHole) {
  RasterChart chart;
  chart.Begin(240, 240, false);
  chart.canvas.Brush().SetColor(clBlack);
  chart.canvas.Pen().SetColor(clBlack);
  chart.canvas.DonutSlice(120, 120, 100, 80, 0, std::numbers::pi / 2, 50);
  EXPECT_TRUE(Inked(chart.Pixels(), 120 + 5, 120 - 60));   // in the ring, near the top
  EXPECT_TRUE(Inked(chart.Pixels(), 120 + 75, 120 - 5));   // in the ring, near the right
  EXPECT_FALSE(Inked(chart.Pixels(), 120 + 20, 120 - 15)); // in the hole
  EXPECT_FALSE(Inked(chart.Pixels(), 120 - 30, 120 - 30)); // outside the angle
  EXPECT_FALSE(Inked(chart.Pixels(), 120 + 30, 120 + 30));
  // Without a hole: a plain wedge to the centre.
  chart.canvas.DonutSlice(120, 120, 100, 80, std::numbers::pi, 1.5 * std::numbers::pi, 0);
  EXPECT_TRUE(Inked(chart.Pixels(), 120 - 10, 120 + 8));
}

TEST(RasterPicture3D, APictureLaidIntoADepthPlane) {
  TBitmap picture(2, 2);
  picture.SetPixel(0, 0, clRed);
  picture.SetPixel(1, 0, clLime);
  picture.SetPixel(0, 1, clBlue);
  picture.SetPixel(1, 1, clYellow);
  RasterChart chart;
  chart.Begin(100, 100, true, 0);
  chart.canvas.DrawGraphic3D(TRect{20, 40, 60, 80}, &picture, 10);
  // Each picture pixel is a 20 x 20 cell, moved by the depth (10, -10).
  EXPECT_EQ(chart.At(40, 40), clRed);
  EXPECT_EQ(chart.At(60, 40), clLime);
  EXPECT_EQ(chart.At(40, 60), clBlue);
  EXPECT_EQ(chart.At(60, 60), clYellow);
  EXPECT_EQ(chart.At(25, 50), clWhite);
}

}  // namespace
}  // namespace plotvane
