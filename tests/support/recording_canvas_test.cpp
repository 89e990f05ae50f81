// The recording canvas itself: what it records, its fixed metrics and its
// projection, which engine tests rely on.

#include "tests/support/recording_canvas.h"

#include <gtest/gtest.h>

#include "canvas/raster_canvas.h"

namespace plotvane::testing {
namespace {

// A canvas drawing one chart over (0, 0, 200, 100).
struct ProjectedCanvas : TRecordingCanvas {
  // BeginDraw is handed the address of this member, so the options live exactly as long as the
  // canvas using them. Tests fill it in before calling Start.
  TView3DOptions options;
  // Drawing area and chart rectangle are the same, which puts the centre at (100, 50), the point
  // the expected values below are worked out from. BeginDraw has to come first, since it supplies
  // the options and the 3D flag for the projection.
  void Start(bool is3D, int maxDepth = 0) {
    BeginDraw(nullptr, &options, clWhite, is3D, TRect{0, 0, 200, 100});
    CalcProjection(maxDepth, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100});
  }
};

TEST(RecordingCanvas, RecordsArgumentsAndState) {
  TRecordingCanvas canvas;
  canvas.Pen().SetColor(clRed);
  canvas.Pen().SetWidth(2);
  canvas.Brush().SetStyle(bsCross);
  canvas.SetTextAlign(ta_Center);
  canvas.ClipToRect(TRect{1, 2, 30, 40});
  canvas.Rectangle(1, 2, 3, 4);
  canvas.RemoveClip();
  canvas.TextOut(5, 6, "hi");
  const TPoint pts[3] = {{0, 0}, {5, 0}, {5, 5}};
  canvas.Polygon(pts);

  // Setting the pen, brush and text alignment adds no entry of its own. Those settings show up
  // only as state stored with the drawing calls that follow.
  EXPECT_EQ(canvas.Names(),
            (std::vector<std::string>{"ClipToRect", "Rectangle", "RemoveClip", "TextOut", "Polygon"}));
  const TRecordedCall* rect = canvas.Last("Rectangle");
  // Stops the test here on null, because every check below dereferences the pointer.
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->Args, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(rect->Pen.Color, clRed);
  EXPECT_EQ(rect->Pen.Width, 2);
  EXPECT_EQ(rect->Brush.Style, bsCross);
  EXPECT_EQ(rect->TextAlign, ta_Center);
  // The rectangle was drawn between ClipToRect and RemoveClip, so it carries depth 1 and the clip
  // box, while the later TextOut carries depth 0.
  EXPECT_EQ(rect->ClipDepth, 1);
  ASSERT_TRUE(rect->ClipBox.has_value());
  EXPECT_EQ(*rect->ClipBox, (TRect{1, 2, 30, 40}));
  EXPECT_EQ(canvas.Last("TextOut")->ClipDepth, 0);
  EXPECT_EQ(canvas.Last("TextOut")->Text, "hi");
  EXPECT_EQ(canvas.Last("Polygon")->Points.size(), 3u);
  EXPECT_EQ(canvas.Count("Rectangle"), 1);
  EXPECT_EQ(canvas.Last("Arc"), nullptr);
  EXPECT_EQ(rect->ToString(), "Rectangle(1, 2, 3, 4)");
  // Comes last because rect points at a recorded call and must not be used once the calls are
  // dropped.
  canvas.Clear();
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(RecordingCanvas, FixedMetricsFollowTheFontHeight) {
  TRecordingCanvas canvas;
  canvas.Font().SetSize(8);
  // Three characters at 6 pixels each. The width depends on the character count and the font, not
  // on which letters are measured.
  EXPECT_EQ(canvas.TextWidth("abc"), 18);
  EXPECT_EQ(canvas.TextHeight("abc"), 13);
  canvas.Font().SetSize(12);  // height -16
  EXPECT_EQ(canvas.TextWidth("abc"), 3 * 8);
  EXPECT_EQ(canvas.TextHeight("x"), 18);
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(RecordingCanvas, OrthogonalProjection) {
  struct Case {
    int angle, zoom, x, y, z;
    TPoint expected;
  } cases[] = {
      {45, 100, 100, 50, 10, {110, 40}},
      {45, 100, 100, 50, 0, {100, 50}},
      {135, 100, 100, 50, 10, {90, 40}},
      {90, 100, 100, 50, 10, {110, 40}},  // Y factor 1, not a huge tangent
      {45, 200, 110, 60, 0, {120, 70}},   // zoom doubles distances from the centre
  };
  // At 45 degrees a depth of 10 moves the point 10 right and 10 up, (100, 50) to (110, 40), and
  // 135 degrees mirrors the horizontal shift. With zoom 200, (110, 60) lies 10 from the centre on
  // both axes and lands 20 away, at (120, 70).
  for (const auto& c : cases) {
    ProjectedCanvas canvas;
    canvas.options.SetOrthoAngle(c.angle);
    canvas.options.SetZoom(c.zoom);
    canvas.Start(true);
    EXPECT_EQ(canvas.ProjectPoint(c.x, c.y, c.z), c.expected) << c.angle << " " << c.zoom;
    int x = c.expected.X, y = c.expected.Y;
    // Works in place: x and y go in as screen coordinates and come out as chart coordinates on the
    // plane at depth z.
    canvas.UnprojectPoint(x, y, c.z);
    EXPECT_EQ((TPoint{x, y}), (TPoint{c.x, c.y})) << c.angle << " " << c.zoom;
  }
}

TEST(RecordingCanvas, RotatedProjection) {
  ProjectedCanvas canvas;
  canvas.options.SetOrthogonal(false);
  canvas.options.SetRotation(0);
  canvas.options.SetElevation(0);
  canvas.options.SetPerspective(0);
  canvas.options.SetHorizOffset(5);
  canvas.options.SetVertOffset(-3);
  canvas.Start(true, 40);
  // No turn: every point is itself plus the offsets, whatever its depth.
  EXPECT_EQ(canvas.ProjectPoint(30, 70, 0), (TPoint{35, 67}));
  EXPECT_EQ(canvas.ProjectPoint(30, 70, 40), (TPoint{35, 67}));

  // Turned, tilted: the unprojection gives the point back.
  ProjectedCanvas turned;
  turned.options.SetOrthogonal(false);
  turned.options.SetRotation(20);
  turned.options.SetElevation(340);
  turned.options.SetTilt(10);
  turned.options.SetPerspective(0);
  turned.Start(true, 40);
  for (TPoint p : {TPoint{30, 70}, TPoint{150, 10}, TPoint{100, 50}}) {
    for (int z : {0, 20, 40}) {
      const TPoint s = turned.ProjectPoint(p.X, p.Y, z);
      int x = s.X, y = s.Y;
      turned.UnprojectPoint(x, y, z);
      // ProjectPoint returns whole pixels, so the way back can be off by one through rounding.
      EXPECT_NEAR(x, p.X, 1) << z;
      EXPECT_NEAR(y, p.Y, 1) << z;
    }
  }
  // Rotation suspended: flat.
  turned.BeginNoRotation();
  EXPECT_EQ(turned.ProjectPoint(30, 70, 40), (TPoint{30, 70}));
  turned.EndNoRotation();
  // Shows that the flat result came from the suspension, and that ending it brings the rotation
  // back.
  EXPECT_NE(turned.ProjectPoint(30, 70, 40), (TPoint{30, 70}));
}

// Engine tests rely on the recording canvas placing and picking points as
// the raster canvas does, perspective and clamped far points included.
TEST(RecordingCanvas, ProjectsAndUnprojectsLikeTheRasterCanvas) {
  struct View {
    bool orthogonal;
    int rotation, elevation, tilt, perspective, zoom;
  };
  // The views cover orthogonal with zoom, rotation with tilt but no perspective, moderate
  // perspective, and a perspective so extreme that far points need clamping.
  for (const View v : {View{true, 0, 0, 0, 0, 150}, View{false, 20, 340, 10, 0, 100},
                       View{false, 30, 330, 0, 60, 120}, View{false, 300, 350, 15, 100000, 100}}) {
    TView3DOptions rasterOptions;
    ProjectedCanvas recording;
    // Each canvas has its own options object, so both must receive the same values for the
    // comparison to mean anything.
    for (TView3DOptions* o : {&recording.options, &rasterOptions}) {
      o->SetOrthogonal(v.orthogonal);
      o->SetRotation(v.rotation);
      o->SetElevation(v.elevation);
      o->SetTilt(v.tilt);
      o->SetPerspective(v.perspective);
      o->SetZoom(v.zoom);
    }
    recording.Start(true, 40);
    TDezCanvas3D raster;
    const TRect all{0, 0, 200, 100};
    raster.BeginDraw(nullptr, &rasterOptions, clWhite, true, all);
    raster.CalcProjection(40, all, all);
    // The last point and the last depth lie far outside the chart, to reach the clamped range.
    for (TPoint p : {TPoint{30, 70}, TPoint{150, 10}, TPoint{100, 50}, TPoint{-5000, 9000}}) {
      for (int z : {0, 20, 40, -100000}) {
        const TPoint s = recording.ProjectPoint(p.X, p.Y, z);
        EXPECT_EQ(s, raster.ProjectPoint(p.X, p.Y, z)) << p.X << "," << p.Y << "," << z;
        // Both canvases unproject the same screen point, so a difference here comes from the
        // unprojection alone.
        int rx = s.X, ry = s.Y, qx = s.X, qy = s.Y;
        recording.UnprojectPoint(rx, ry, z);
        raster.UnprojectPoint(qx, qy, z);
        EXPECT_EQ(rx, qx);
        EXPECT_EQ(ry, qy);
      }
    }
    // Through the perspective too, a near point comes back where it was.
    for (int z : {0, 20, 40}) {
      const TPoint s = recording.ProjectPoint(150, 10, z);
      int x = s.X, y = s.Y;
      recording.UnprojectPoint(x, y, z);
      // The view with perspective 100000 is left out: there the two canvases must agree with each
      // other, but a round trip is not expected to recover the point.
      if (v.perspective <= 100) {
        EXPECT_NEAR(x, 150, 2) << v.perspective << " " << z;
        EXPECT_NEAR(y, 10, 2) << v.perspective << " " << z;
      }
    }
    raster.EndDraw(nullptr, nullptr, all);
  }
}

TEST(RecordingCanvas, FlatProjectionAndPerspectiveStaysFinite) {
  ProjectedCanvas flat;
  flat.Start(false);
  // Without 3D the depth of 99 has no effect.
  EXPECT_EQ(flat.ProjectPoint(12, 34, 99), (TPoint{12, 34}));

  ProjectedCanvas deep;
  deep.options.SetOrthogonal(false);
  deep.options.SetPerspective(100000);  // the eye inside the scene
  deep.Start(true, 1000);
  const TPoint p = deep.ProjectPoint(0, 0, -100000);
  // The bounds are strict, so a coordinate stuck at either end of the int range fails, as an
  // overflowing conversion could leave it.
  EXPECT_GT(p.X, -2147483647);
  EXPECT_LT(p.X, 2147483647);
}

TEST(RecordingCanvas, SetPixelIsReadBack) {
  TRecordingCanvas canvas;
  // A pixel that was never set reads as white.
  EXPECT_EQ(canvas.GetPixel(3, 4), clWhite);
  canvas.SetPixel(3, 4, clRed);
  EXPECT_EQ(canvas.GetPixel(3, 4), clRed);
  // Arguments count from zero, so the colour follows x and y at index 2.
  EXPECT_EQ(canvas.Last("SetPixel")->Arg(2), static_cast<int>(clRed));
}

}  // namespace
}  // namespace plotvane::testing
