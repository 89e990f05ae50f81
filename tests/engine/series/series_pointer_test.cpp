// The series pointer: sizes, margins, canvas colours, every style flat and
// in 3D, gradients under a clip the caller set, transparency.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/series/series_pointer.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// A series in depth slot 0 from 10 to 30 (middle 20).
class TDepthSeries : public TChartSeries {
 public:
  TDepthSeries() { SetZPositions(10, 20, 30); }
};

class SeriesPointerTest : public SeriesTest {
 protected:
  SeriesPointerTest() {
    series.SetParentChart(&chart);
    chart.SetView3D(false);
    canvas().BeginDraw(nullptr, &chart.View3DOptions(), clWhite, false, TRect{0, 0, 300, 200});
    canvas().CalcProjection(40, TRect{0, 0, 300, 200}, TRect{0, 0, 300, 200});
    canvas().Clear();
  }
  TRecordingCanvas& canvas() { return static_cast<TRecordingCanvas&>(chart.Canvas()); }
  void Use3D() {
    chart.SetView3D(true);
    canvas().BeginDraw(nullptr, &chart.View3DOptions(), clWhite, true, TRect{0, 0, 300, 200});
    canvas().CalcProjection(40, TRect{0, 0, 300, 200}, TRect{0, 0, 300, 200});
    canvas().Clear();
  }
  // The names of the drawing calls, without state changes.
  std::vector<std::string> Drawn() {
    std::vector<std::string> names;
    for (const TRecordedCall& c : canvas().Calls())
      if (c.Name != "BeginBlend" && c.Name != "EndBlend" && c.Name != "Invalidate") names.push_back(c.Name);
    return names;
  }

  // The first drawing call.
  const TRecordedCall& FirstDrawn() {
    for (const TRecordedCall& c : canvas().Calls())
      if (c.Name != "BeginBlend" && c.Name != "Invalidate") return c;
    ADD_FAILURE() << "nothing drawn";
    return canvas().Calls().front();
  }

  TTestChart chart;
  TDepthSeries series;
};

TEST_F(SeriesPointerTest, SizesBelowOneAreRefusedAndKeepTheOldSize) {
  TSeriesPointer pointer(&series);
  EXPECT_EQ(pointer.HorizSize(), 4);
  EXPECT_EQ(pointer.VertSize(), 4);
  for (int bad : {0, -3}) {
    EXPECT_THROW(
        {
          try {
            pointer.SetHorizSize(bad);
          } catch (const ChartException& e) {
            EXPECT_STREQ(e.what(), "Pointer size must be greater than zero");
            throw;
          }
        },
        ChartException);
    EXPECT_THROW(pointer.SetVertSize(bad), ChartException);
  }
  EXPECT_EQ(pointer.HorizSize(), 4);
  EXPECT_EQ(pointer.VertSize(), 4);
  pointer.SetVertSize(7);
  EXPECT_EQ(pointer.VertSize(), 7);
}

TEST_F(SeriesPointerTest, MarginsGrowOnlyForVisibleInflatingPointers) {
  struct Case {
    bool visible, inflate;
    int left, right;  // starting margins
    int wantLeft, wantRight;
  };
  const Case cases[] = {
      {true, true, 0, 0, 5, 5},   {true, true, 9, 2, 9, 5},  {false, true, 0, 0, 0, 0},
      {true, false, 0, 0, 0, 0},  {true, true, 5, 5, 5, 5},
  };
  for (const Case& c : cases) {
    TSeriesPointer pointer(&series);
    pointer.SetVisible(c.visible);
    pointer.SetInflateMargins(c.inflate);
    int l = c.left, r = c.right;
    pointer.AddHorizMargins(l, r);
    EXPECT_EQ(l, c.wantLeft);
    EXPECT_EQ(r, c.wantRight);
    int t = c.left, b = c.right;
    pointer.AddVertMargins(t, b);
    EXPECT_EQ(t, c.wantLeft);
    EXPECT_EQ(b, c.wantRight);
  }
}

TEST_F(SeriesPointerTest, DefaultColoursFollowThePoint) {
  TSeriesPointer pointer(&series);
  pointer.Brush().SetColor(clDefault);
  pointer.Pen().SetColor(clDefault);
  pointer.ApplyToCanvas(canvas(), clRed);
  EXPECT_EQ(canvas().Brush().Color(), clRed);
  EXPECT_EQ(canvas().Brush().Style(), bsSolid);
  EXPECT_EQ(canvas().Pen().Color(), clRed);

  // A hatched brush is black on the point colour.
  pointer.Brush().SetStyle(bsCross);
  pointer.ApplyToCanvas(canvas(), clBlue);
  EXPECT_EQ(canvas().Brush().Color(), clBlack);
  EXPECT_EQ(canvas().GetBackgroundColor(), clBlue);

  // An own colour stays; a hidden pen clears the canvas pen.
  pointer.Brush().SetStyle(bsSolid);
  pointer.Brush().SetColor(clLime);
  pointer.Pen().SetVisible(false);
  pointer.ApplyToCanvas(canvas(), clBlue);
  EXPECT_EQ(canvas().Brush().Color(), clLime);
  EXPECT_EQ(canvas().Pen().Style(), psClear);
}

struct StyleCase {
  TSeriesPointerStyle style;
  std::vector<std::string> calls;
  // Arguments of the first call (empty: not checked) and its points.
  std::vector<double> args;
  std::vector<TPoint> points;
};

TEST_F(SeriesPointerTest, EveryStyleFlat) {
  // At (100, 50) with half sizes 4: the box is 96..104 by 46..54.
  const StyleCase cases[] = {
      {psRectangle, {"Rectangle"}, {96, 46, 105, 55}, {}},
      {psCircle, {"Ellipse"}, {96, 46, 104, 54}, {}},
      {psTriangle, {"Polygon"}, {3}, {{96, 54}, {104, 54}, {100, 46}}},
      {psDownTriangle, {"Polygon"}, {3}, {{96, 46}, {104, 46}, {100, 54}}},
      {psCross, {"VerticalLine", "HorizontalLine"}, {100, 46, 55}, {}},
      {psDiagCross, {"DrawLine", "DrawLine"}, {96, 46, 105, 55}, {}},
      {psStar, {"VerticalLine", "HorizontalLine", "DrawLine", "DrawLine"}, {100, 46, 55}, {}},
      {psDiamond, {"Polygon"}, {4}, {{96, 50}, {100, 46}, {104, 50}, {100, 54}}},
      {psSmallDot, {"SetPixel"}, {100, 50}, {}},
      {psNothing, {}, {}, {}},
      {psLeftTriangle, {"Polygon"}, {3}, {{96, 50}, {104, 54}, {104, 46}}},
      {psRightTriangle, {"Polygon"}, {3}, {{104, 50}, {96, 54}, {96, 46}}},
  };
  TSeriesPointer pointer(&series);
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    canvas().Clear();
    pointer.SetStyle(c.style);
    pointer.DrawAt(TPoint{100, 50});
    EXPECT_EQ(Drawn(), c.calls);
    if (c.calls.empty()) continue;
    const TRecordedCall& first = FirstDrawn();
    for (std::size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(first.Arg(i), c.args[i]) << i;
    if (!c.points.empty()) {
      EXPECT_EQ(first.Points, c.points);
    }
  }
  // The second lines of the crosses.
  pointer.SetStyle(psDiagCross);
  canvas().Clear();
  pointer.DrawAt(TPoint{100, 50});
  const TRecordedCall second = canvas().CallsNamed("DrawLine")[1];
  EXPECT_EQ(second.Args, (std::vector<double>{104, 46, 95, 55}));
}

TEST_F(SeriesPointerTest, EveryStyleIn3D) {
  Use3D();
  TSeriesPointer pointer(&series);
  struct Case {
    TSeriesPointerStyle style;
    bool draw3D;
    std::vector<std::string> calls;
    std::vector<double> args;
  };
  const Case cases[] = {
      {psRectangle, true, {"Cube"}, {96, 104, 46, 54, 10, 30, 1}},
      {psRectangle, false, {"Rectangle3D"}, {96, 46, 105, 55, 10}},
      // The recording canvas does not render full 3D: no sphere.
      {psCircle, true, {"Ellipse3D"}, {96, 46, 104, 54, 10}},
      {psCircle, false, {"Ellipse3D"}, {96, 46, 104, 54, 10}},
      {psTriangle, true, {"Pyramid"}, {1, 96, 46, 104, 54, 10, 30, 1}},
      {psDownTriangle, true, {"Pyramid"}, {1, 96, 54, 104, 46, 10, 30, 1}},
      {psTriangle, false, {"Polygon"}, {3}},
      {psCross, true, {"VerticalLine3D", "HorizontalLine3D"}, {100, 46, 55, 10}},
      {psDiagCross, false, {"Line3D", "Line3D"}, {96, 46, 105, 55, 10}},
      {psDiamond, true, {"Polygon"}, {4}},
      {psSmallDot, true, {"SetPixel3D"}, {100, 50, 20}},
      {psLeftTriangle, true, {"Polygon"}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.style << " draw3D " << c.draw3D);
    canvas().Clear();
    pointer.SetStyle(c.style);
    pointer.SetDraw3D(c.draw3D);
    pointer.DrawAt(TPoint{100, 50});
    ASSERT_EQ(Drawn(), c.calls);
    const TRecordedCall& first = FirstDrawn();
    for (std::size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(first.Arg(i), c.args[i]) << i;
  }
  // Flat shapes in 3D are projected at the front depth.
  pointer.SetStyle(psDiamond);
  canvas().Clear();
  pointer.DrawAt(TPoint{100, 50});
  const TPoint top = canvas().ProjectPoint(100, 46, 10);
  EXPECT_EQ(FirstDrawn().Points[1], top);
}

TEST_F(SeriesPointerTest, GradientTakesOffOnlyItsOwnClip) {
  // The series has clipped to its chart rectangle before drawing pointers.
  const TSeriesPointerStyle styles[] = {psRectangle, psCircle,  psTriangle,     psDownTriangle,
                                        psDiamond,   psCross,   psLeftTriangle, psRightTriangle};
  for (bool is3D : {false, true}) {
    if (is3D) Use3D();
    for (TSeriesPointerStyle style : styles) {
      SCOPED_TRACE(::testing::Message() << style << (is3D ? " 3D" : " 2D"));
      TSeriesPointer pointer(&series);
      pointer.Gradient().SetVisible(true);
      pointer.SetStyle(style);
      canvas().Clear();
      canvas().ClipToRect(TRect{0, 0, 300, 200});
      pointer.DrawAt(TPoint{100, 50});
      canvas().Rectangle(0, 0, 1, 1);  // a probe of the clip state afterwards
      EXPECT_EQ(canvas().Calls().back().ClipDepth, 1);
      canvas().RemoveClip();
    }
  }
}

TEST_F(SeriesPointerTest, GradientEndColourFollowsThePointAndFillsInside) {
  TSeriesPointer pointer(&series);
  pointer.Gradient().SetVisible(true);
  pointer.SetStyle(psTriangle);
  pointer.DrawStyleAt(100, 50, psTriangle, clRed);
  EXPECT_EQ(pointer.Gradient().EndColor(), clRed);
  // Flat: clipped to the triangle.
  EXPECT_EQ(canvas().Count("ClipToPolygon"), 1);

  // In 3D with solids the pyramid gets no gradient.
  Use3D();
  pointer.DrawStyleAt(100, 50, psTriangle, clRed);
  EXPECT_EQ(canvas().Count("ClipToPolygon"), 0);
  EXPECT_EQ(canvas().Count("Pyramid"), 1);

  // A rectangle is clipped to its inner rectangle, inside the pen.
  chart.SetView3D(false);
  canvas().Clear();
  pointer.DrawStyleAt(100, 50, psRectangle, clRed);
  const TRecordedCall* clip = canvas().Last("ClipToRect");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Args, (std::vector<double>{97, 47, 104, 54}));
}

TEST_F(SeriesPointerTest, TransparencyBlendsOverTheShape) {
  TSeriesPointer pointer(&series);
  pointer.SetTransparency(40);
  canvas().Clear();
  pointer.DrawAt(TPoint{100, 50});
  const std::vector<std::string> names = canvas().Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "BeginBlend");
  EXPECT_EQ(names.back(), "EndBlend");
  // The screen bounds of the rectangle 96, 46, 105, 55, one past.
  EXPECT_EQ(canvas().Calls().front().Args, (std::vector<double>{96, 46, 106, 56, 40}));
}

TEST_F(SeriesPointerTest, AssignCopiesTheLook) {
  TSeriesPointer a(&series), b(nullptr);
  a.SetStyle(psDiamond);
  a.SetHorizSize(9);
  a.SetDark3D(false);
  a.SetInflateMargins(false);
  a.SetTransparency(20);
  a.Gradient().SetVisible(true);
  b.Assign(a);
  EXPECT_EQ(b.Style(), psDiamond);
  EXPECT_EQ(b.HorizSize(), 9);
  EXPECT_FALSE(b.Dark3D());
  EXPECT_FALSE(b.InflateMargins());
  EXPECT_EQ(b.Transparency(), 20);
  EXPECT_TRUE(b.Gradient().Visible());
  // Without a series the pointer draws nowhere and has no depths.
  canvas().Clear();
  b.DrawAt(TPoint{1, 1});
  EXPECT_TRUE(canvas().Calls().empty());
}

}  // namespace
}  // namespace plotvane::testing
