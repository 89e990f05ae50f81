// The walls of the chart class on the recording canvas: the room that
// orthogonal 3D walls take from the chart rectangle (10, 20, 390, 280), the
// wall sizes behind the axes, and the walls drawn before the series.

#include <memory>
#include <vector>

#include "engine/chart/custom_chart.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// A series drawn without axes, as a pie is.
class TNoAxesSeries : public TChartSeries {
 public:
  PV_SERIES_CLASS(TNoAxesSeries)
  bool HasAxes() const override { return false; }
};

class WallsTest : public SeriesTest {
 protected:
  WallsTest() {
    chart.ReplaceCanvas(std::make_unique<TRecordingCanvas>());
    Reset();
  }
  void Reset() {
    chart.SetChartRect(TRect{10, 20, 390, 280});
    chart.RecalcChartRect();
  }
  TRecordingCanvas& Rec() { return static_cast<TRecordingCanvas&>(chart.Canvas()); }

  TChart chart;
};

TEST_F(WallsTest, OrthogonalWallsShrinkTheChartRect) {
  struct Case {
    bool view3D;
    int orthoAngle;
    bool rightWall;
    bool axesSeries;
    TRect expected;
  };
  // 3D depth 20 (53 tenths of a percent of 380), height 20 at 45 degrees,
  // back wall 4, side walls 3.
  for (const Case& c : {Case{false, 45, false, true, {10, 20, 390, 280}},
                        Case{true, 45, false, true, {10, 20 + 4 + 20, 390 - 24, 280}},
                        Case{true, 45, true, true, {10, 44, 390 - 24 - 4, 280}},
                        Case{true, 135, false, true, {10 + 24 + 4, 44, 390, 280}},
                        Case{true, 45, false, false, {10, 40, 370, 280}}}) {
    std::unique_ptr<TChartSeries> s;
    if (c.axesSeries)
      s = std::make_unique<TChartSeries>();
    else
      s = std::make_unique<TNoAxesSeries>();
    chart.AddSeries(s.get());
    chart.SetView3D(c.view3D);
    chart.View3DOptions().SetOrthogonal(true);
    chart.View3DOptions().SetOrthoAngle(c.orthoAngle);
    chart.SetChart3DPercent(53);
    chart.BackWall().SetSize(4);
    chart.LeftWall().SetSize(3);
    chart.RightWall().SetSize(3);
    chart.RightWall().SetVisible(c.rightWall);
    Reset();
    chart.AdjustRectForWalls();
    EXPECT_EQ(chart.ChartRect(), c.expected) << c.view3D << " " << c.orthoAngle << c.rightWall << c.axesSeries;
  }
}

TEST_F(WallsTest, WallSizeBehindEachAxisOnlyIn3D) {
  chart.BackWall().SetSize(4);
  chart.LeftWall().SetSize(5);
  chart.BottomWall().SetSize(6);
  chart.SetView3D(false);
  EXPECT_EQ(chart.GetAxisWallSize(nullptr), 0);
  chart.SetView3D(true);
  EXPECT_EQ(chart.GetAxisWallSize(nullptr), 4);  // any other axis: the back wall
  if (chart.LeftAxis()) {
    EXPECT_EQ(chart.GetAxisWallSize(chart.LeftAxis()), 5);
  }
  if (chart.BottomAxis()) {
    EXPECT_EQ(chart.GetAxisWallSize(chart.BottomAxis()), 6);
  }
  chart.LeftWall().SetVisible(false);
  chart.BottomWall().SetVisible(false);
  chart.BackWall().SetVisible(false);
  EXPECT_EQ(chart.GetAxisWallSize(nullptr), 0);
}

TEST_F(WallsTest, TwoDimensionalChartDrawsOnlyTheBackWall) {
  chart.SetView3D(false);
  chart.BackWall().SetTransparent(false);
  Rec().Clear();
  chart.DrawWalls();
  const auto rects = Rec().CallsNamed("Rectangle");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ((TRect{int(rects[0].Arg(0)), int(rects[0].Arg(1)), int(rects[0].Arg(2)), int(rects[0].Arg(3))}),
            (TRect{10, 20, 391, 281}));
  EXPECT_EQ(rects[0].Brush.Color, clSilver);
}

TEST_F(WallsTest, ChartWithoutAxesGetsNoWalls) {
  TNoAxesSeries pie;
  chart.AddSeries(&pie);
  for (bool view3D : {false, true}) {
    chart.SetView3D(view3D);
    Rec().Clear();
    chart.DrawWalls();
    chart.DrawFrontWalls();
    EXPECT_TRUE(Rec().Calls().empty()) << view3D;
  }
}

// Seen from behind, the grid of the back wall is drawn again over the
// series, and the side grid stays off; the axes keep their flags.
TEST_F(WallsTest, SeenFromBehindTheBackGridIsDrawnAgainInFront) {
  TChartSeries series;
  for (double v : {3.0, 5.0, 2.0}) series.Add(v);
  chart.AddSeries(&series);
  chart.SetView3D(true);
  chart.View3DOptions().SetOrthogonal(false);
  chart.LeftAxis()->Grid().SetColor(clRed);
  chart.BottomAxis()->Grid().SetColor(clBlue);
  auto gridLines = [&](TColor color) {
    int n = 0;
    for (const auto& call : Rec().Calls()) n += call.Name.find("Line") != std::string::npos && call.Pen.Color == color;
    return n;
  };
  for (const int rotation : {360, 180}) {
    chart.View3DOptions().SetRotation(rotation);
    TBitmap target(4, 4);
    chart.Draw(target.Canvas(), TRect{0, 0, 400, 300});
    const bool fromBehind = chart.IsDepthFaceVisible(chart.TotalDepth3D());
    EXPECT_EQ(fromBehind, rotation == 180);
    Rec().Clear();
    chart.DrawFrontWalls();
    // The left axis is not one of the two whose grid is redrawn.
    EXPECT_EQ(gridLines(clRed), 0) << rotation;
    if (fromBehind) {
      EXPECT_GT(gridLines(clBlue), 0);
    } else {
      EXPECT_EQ(gridLines(clBlue), 0);
    }
    EXPECT_FALSE(chart.BottomAxis()->SkipSideGrid());
  }
}

}  // namespace
}  // namespace plotvane::testing
