// The chart's walls: defaults, the small tests the chart asks them, and the
// side-wall preparation on the recording canvas.

#include "engine/chart/chart_walls.h"
#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

// A panel with the chart's walls switch.
class TWallsPanel : public TTestPanel, public IChartWallsHost {
 public:
  // The panel owns this switch. The walls read and change it through the host interface, so the
  // tests can look at it directly to see that a change arrived.
  bool Walls = true;
  bool View3DWalls() const override { return Walls; }
  void SetView3DWalls(bool Value) override { ChangeBoolean(Walls, Value); }
};

// The panel is declared before the walls because they keep its address: it has to be built first
// and destroyed last.
class WallsTest : public ::testing::Test {
 protected:
  WallsTest() : walls(&panel) {
    auto c = std::make_unique<TRecordingCanvas>();
    // The panel takes ownership of the canvas in ReplaceCanvas. This plain pointer is for looking
    // at the calls and is valid as long as the panel keeps that canvas.
    canvas = c.get();
    panel.ReplaceCanvas(std::move(c));
    canvas->Clear();
  }
  TWallsPanel panel;
  TRecordingCanvas* canvas;
  TChartWalls walls;
};

TEST_F(WallsTest, Defaults) {
  EXPECT_EQ(walls.Back().Color(), clSilver);
  EXPECT_TRUE(walls.Back().Transparent());
  EXPECT_FALSE(walls.Back().IsTransparentStored());
  EXPECT_EQ(walls.Left().Color(), 0x80FFFFu);
  EXPECT_EQ(walls.Bottom().Color(), clWhite);
  EXPECT_EQ(walls.Right().Color(), clSilver);
  EXPECT_FALSE(walls.Right().Visible());
  // The casts give the list one element type, whatever class each accessor returns.
  for (TCustomChartWall* w : {static_cast<TCustomChartWall*>(&walls.Back()), static_cast<TCustomChartWall*>(&walls.Left()),
                              static_cast<TCustomChartWall*>(&walls.Bottom()), static_cast<TCustomChartWall*>(&walls.Right())}) {
    EXPECT_FALSE(w->IsColorStored());
    EXPECT_EQ(w->Size(), 0);
    EXPECT_TRUE(w->Dark3D());
    EXPECT_FALSE(w->AutoHide());
  }
  // A wall on its own has no colour but clDefault. The silver, yellow and white defaults belong to
  // the walls inside TChartWalls, and each wall compares with its own default to decide whether
  // its colour is stored.
  TChartWall plain(nullptr);
  EXPECT_EQ(plain.Color(), clDefault);
  EXPECT_FALSE(plain.IsColorStored());
}

// Three things each switch the dark sides off: Dark3D being false, a clear brush and a brush
// image. The test undoes one before trying the next, so each refusal has a single cause.
TEST_F(WallsTest, DarkSidesOnlyForPlainBrushes) {
  TChartWall& w = walls.Left();
  EXPECT_TRUE(w.UsesDarkSides());
  w.SetDark3D(false);
  EXPECT_FALSE(w.UsesDarkSides());
  w.SetDark3D(true);
  w.Brush().SetStyle(bsClear);
  EXPECT_FALSE(w.UsesDarkSides());
  w.Brush().SetStyle(bsSolid);
  w.Brush().Image().SetGraphic(std::make_unique<TBitmap>(8, 8));
  EXPECT_FALSE(w.UsesDarkSides());
}

// A wall is drawn when it is visible, the panel's switch is on and AutoHide is off. The right wall
// fails by visibility alone, as it is hidden by default.
TEST_F(WallsTest, ShouldDrawFollowsTheChartSwitch) {
  EXPECT_TRUE(walls.Left().ShouldDraw());
  EXPECT_FALSE(walls.Right().ShouldDraw());
  walls.SetView3D(false);
  EXPECT_FALSE(panel.Walls);
  EXPECT_FALSE(walls.View3D());
  EXPECT_FALSE(walls.Left().ShouldDraw());
  // The switch goes back on first, so that AutoHide is the only reason left for the last refusal.
  walls.SetView3D(true);
  walls.Left().SetAutoHide(true);
  EXPECT_FALSE(walls.Left().ShouldDraw());
}

TEST_F(WallsTest, SettersRepaintThroughThePanel) {
  panel.ClearDirty();
  walls.Bottom().SetSize(5);
  EXPECT_TRUE(panel.Dirty());
  panel.ClearDirty();
  // Setting the same value again must not cause a repaint.
  walls.Bottom().SetSize(5);
  EXPECT_FALSE(panel.Dirty());
  walls.Bottom().Pen().SetColor(clRed);
  EXPECT_TRUE(panel.Dirty());
}

// Transparent takes precedence over Transparency: despite the 50 no blend is begun, so the caller
// gets null and has nothing to end.
TEST_F(WallsTest, SideWallOfATransparentWallDoesNothing) {
  walls.Left().SetTransparent(true);
  walls.Left().SetTransparency(50);
  canvas->Clear();
  EXPECT_EQ(walls.Left().BeginSideWall(10, 100), nullptr);
  EXPECT_TRUE(canvas->Calls().empty());
}

TEST_F(WallsTest, SideWallBlendsAndFillsItsGradient) {
  panel.SetChartRect(TRect{10, 20, 200, 150});
  panel.SetTotalDepth3D(40);
  canvas->BeginDraw(nullptr, &panel.View3DOptions(), clWhite, true, TRect{0, 0, 300, 200});
  // The projection must be set up before the corners are computed below, and it must still be the
  // same when BeginSideWall projects its own.
  canvas->CalcProjection(40, TRect{0, 0, 300, 200}, TRect{10, 20, 200, 150});
  TChartWall& w = walls.Left();
  w.SetTransparency(30);
  w.Gradient().SetVisible(true);
  // The wall lies in the plane x = 10 and runs through the depth from 0 to 40. Its top, 20, comes
  // from the chart rectangle, but its bottom is the 160 passed in, not the rectangle's 150.
  const TFourPoints points{canvas->ProjectPoint(10, 20, 0), canvas->ProjectPoint(10, 20, 40),
                           canvas->ProjectPoint(10, 160, 40), canvas->ProjectPoint(10, 160, 0)};
  canvas->Clear();
  std::unique_ptr<TDezBlend> blend = w.BeginSideWall(10, 160);
  EXPECT_NE(blend, nullptr);
  const TRecordedCall* begin = canvas->Last("BeginBlend");
  ASSERT_NE(begin, nullptr);
  // The blend covers the upright rectangle around the four projected corners, while the clip
  // follows the corners themselves.
  EXPECT_EQ((TRect{begin->Arg(0), begin->Arg(1), begin->Arg(2), begin->Arg(3)}), BoundsOfPoints(points));
  EXPECT_EQ(begin->Arg(4), 30);
  const TRecordedCall* clip = canvas->Last("ClipToPolygon");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Points, std::vector<TPoint>(points.begin(), points.end()));
  EXPECT_EQ(canvas->Count("FillGradient"), 1);
  EXPECT_EQ(canvas->Count("RemoveClip"), 1);
  // The brush is left clear, so that a wall outline drawn next does not cover the gradient.
  EXPECT_EQ(canvas->Brush().Style(), bsClear);
  // BeginSideWall leaves its blend open for the caller, who has to hand it back here.
  canvas->EndBlend(std::move(blend));
}

TEST_F(WallsTest, AssignCopiesWallSettings) {
  TChartWalls other(nullptr);
  other.Bottom().SetSize(7);
  other.Bottom().SetDark3D(false);
  other.Bottom().SetAutoHide(true);
  other.Bottom().SetColor(clNavy);
  walls.Assign(other);
  EXPECT_EQ(walls.Bottom().Size(), 7);
  EXPECT_FALSE(walls.Bottom().Dark3D());
  EXPECT_TRUE(walls.Bottom().AutoHide());
  EXPECT_EQ(walls.Bottom().Color(), clNavy);
  // Navy differs from the bottom wall's default white, so it counts as stored after the copy.
  EXPECT_TRUE(walls.Bottom().IsColorStored());
}

}  // namespace
}  // namespace plotvane::testing
