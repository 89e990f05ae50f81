// Shadows drawn through the recording canvas.

#include "canvas/shadow.h"

#include <gtest/gtest.h>

#include "canvas/DezCanvas.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

using testing::TRecordingCanvas;

// A canvas in a flat 3D chart (orthogonal at depth 0 projects to itself).
struct ShadowCanvas : TRecordingCanvas {
  // BeginDraw receives this object's address, so it is a member and lasts as long as the tests
  // draw.
  TView3DOptions options;
  ShadowCanvas() {
    BeginDraw(nullptr, &options, clWhite, false, TRect{0, 0, 400, 300});
    CalcProjection(0, TRect{0, 0, 400, 300}, TRect{0, 0, 400, 300});
    // Drops the calls recorded during setup, so that each test sees only what the shadow draws.
    Clear();
  }
};

TEST(Shadow, DefaultsAndSetters) {
  int changes = 0;
  TDezShadow shadow([&](TObject*) { ++changes; });
  EXPECT_EQ(shadow.Color(), clSilver);
  EXPECT_EQ(shadow.HorizSize(), 0);
  EXPECT_EQ(shadow.VertSize(), 0);
  EXPECT_TRUE(shadow.Smooth());
  EXPECT_EQ(shadow.Transparency(), 0);
  // Silver is already the colour, and setting an equal value does not notify.
  shadow.SetColor(clSilver);
  EXPECT_EQ(changes, 0);
  // Sets both sizes, and each one that changes notifies once, hence two changes.
  shadow.SetSize(4);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(shadow.GetSize(), 4);
  shadow.SetVertSize(-2);
  EXPECT_EQ(shadow.GetSize(), 4);
  EXPECT_TRUE(shadow.IsHorizSizeStored());
  // Once 4 is the factory size, the horizontal size of 4 counts as a default and need not be
  // stored.
  shadow.SetFactorySize(4);
  EXPECT_FALSE(shadow.IsHorizSizeStored());
  EXPECT_FALSE(shadow.IsColorStored());
}

TEST(Shadow, AssignCopiesTheFiveValues) {
  TDezShadow source;
  // Every value set here differs from its default, so one that Assign skipped would show up in the
  // target.
  source.SetColor(clRed);
  source.SetHorizSize(3);
  source.SetVertSize(-4);
  source.SetSmooth(false);
  source.SetTransparency(40);
  TDezShadow target;
  target.Assign(source);
  EXPECT_EQ(target.Color(), clRed);
  EXPECT_EQ(target.HorizSize(), 3);
  EXPECT_EQ(target.VertSize(), -4);
  EXPECT_FALSE(target.Smooth());
  EXPECT_EQ(target.Transparency(), 40);
  EXPECT_THROW(target.Assign(TPersistent()), EConvertError);
}

TEST(Shadow, NothingWithoutColourOrSize) {
  ShadowCanvas canvas;
  TDezShadow none;
  // The sizes are still 0. With transparency set, a blend opened before the size check would show
  // up among the calls.
  none.SetTransparency(50);
  none.Draw(canvas, TRect{10, 10, 50, 50}, 0);
  none.SetSize(3);
  none.SetColor(clNone);
  none.Draw(canvas, TRect{10, 10, 50, 50}, 0);
  none.DrawEllipse(canvas, TRect{10, 10, 50, 50}, 0);
  EXPECT_TRUE(canvas.Calls().empty()) << canvas.Dump();
}

TEST(Shadow, SmoothSizeOneIsTwoRectangles) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetSize(1);
  shadow.Draw(canvas, TRect{10, 10, 50, 40}, 5);
  const auto rects = canvas.CallsNamed("Rectangle3D");
  ASSERT_EQ(rects.size(), 2u) << canvas.Dump();
  // The bottom strip runs from Left + 1 = 11 to Right + 1 = 51, one pixel high from 40; the right
  // strip is one pixel wide from 50. The last argument is the depth.
  EXPECT_EQ(rects[0].Args, (std::vector<double>{11, 40, 51, 41, 5}));
  EXPECT_EQ(rects[1].Args, (std::vector<double>{50, 11, 51, 41, 5}));
  EXPECT_EQ(rects[0].Brush.Color, clSilver);
  EXPECT_EQ(rects[0].Brush.Style, bsSolid);
  EXPECT_EQ(rects[0].Pen.Style, psClear);
}

TEST(Shadow, SmoothBlackBottomEdgeFadesInSteps) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetColor(clBlack);
  shadow.SetVertSize(5);
  shadow.Draw(canvas, TRect{10, 10, 50, 40}, 0);
  const auto rows = canvas.CallsNamed("HorizontalLine3D");
  ASSERT_EQ(rows.size(), 5u) << canvas.Dump();
  // Five rows divide the way from black to white into steps of 255 / 5 = 51, so the last row stops
  // at 204, short of white.
  const int grey[] = {0, 51, 102, 153, 204};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].Pen.Color, RGBColor(grey[i], grey[i], grey[i])) << i;
    EXPECT_EQ(rows[i].Pen.Style, psSolid);
    // From Left + H to Right + H - V + I - 1 at Bottom + I - 1.
    EXPECT_EQ(rows[i].Args, (std::vector<double>{10, double(50 - 5 + i), double(40 + i), 0})) << i;
  }
  EXPECT_EQ(canvas.Count("VerticalLine3D"), 0);
}

TEST(Shadow, SmoothRightEdgeAndFlatSection) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetColor(clBlack);
  shadow.SetHorizSize(3);
  shadow.SetVertSize(2);
  // Between this call and its end the shadow uses the flat drawing calls, so the depth of 7 passed
  // to Draw does not appear in their arguments.
  canvas.BeginNoRotation();
  canvas.Clear();
  shadow.Draw(canvas, TRect{10, 10, 50, 40}, 7);
  EXPECT_EQ(canvas.Count("HorizontalLine"), 2);
  const auto cols = canvas.CallsNamed("VerticalLine");
  ASSERT_EQ(cols.size(), 3u) << canvas.Dump();
  // With H = 3 and V = 2 the first column stands at Right = 50, from Top + V = 12 to Bottom + V -
  // H = 39. Each further column ends one pixel lower, so the third ends at 41.
  EXPECT_EQ(cols[0].Args, (std::vector<double>{50, 12, 40 + 2 - 3}));
  EXPECT_EQ(cols[2].Args, (std::vector<double>{52, 12, 40 + 2 - 3 + 2}));
  const auto pixels = canvas.CallsNamed("SetPixel");
  // One pixel for each column joins the corner, diagonally up and left of the column's end: (49,
  // 38) for the first. The colours step by 255 / 3 = 85.
  ASSERT_EQ(pixels.size(), 3u);
  EXPECT_EQ(pixels[0].Arg(0), 49);
  EXPECT_EQ(pixels[0].Arg(1), 40 + 2 - 3 - 1);
  EXPECT_EQ(pixels[1].Arg(2), static_cast<int>(RGBColor(85, 85, 85)));
  EXPECT_EQ(canvas.Count("HorizontalLine3D") + canvas.Count("VerticalLine3D"), 0);
}

TEST(Shadow, FlatShadowWithNegativeSizesLiesAboveLeft) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetSmooth(false);
  shadow.SetHorizSize(-3);
  shadow.SetVertSize(-2);
  canvas.BeginNoRotation();
  canvas.Clear();
  shadow.Draw(canvas, TRect{10, 10, 50, 40}, 0);
  const auto rects = canvas.CallsNamed("Rectangle");
  ASSERT_EQ(rects.size(), 2u);
  // Negative sizes give the corners in reverse order, from the box's edge outwards: top 11 is Top
  // + 1 and bottom 8 is Top - 2. The second strip likewise runs from 11 back to 7.
  EXPECT_EQ(rects[0].Args, (std::vector<double>{7, 11, 47, 8}));
  EXPECT_EQ(rects[1].Args, (std::vector<double>{11, 8, 7, 39}));
  // And positive sizes below and right.
  shadow.SetHorizSize(3);
  shadow.SetVertSize(2);
  canvas.Clear();
  shadow.Draw(canvas, TRect{10, 10, 50, 40}, 0);
  const auto pos = canvas.CallsNamed("Rectangle");
  ASSERT_EQ(pos.size(), 2u);
  // The strips' far edges lie one pixel beyond the shifted box: 40 + 2 + 1 = 43 below and 50 + 3 +
  // 1 = 54 on the right.
  EXPECT_EQ(pos[0].Args, (std::vector<double>{13, 40, 53, 43}));
  EXPECT_EQ(pos[1].Args, (std::vector<double>{50, 12, 54, 43}));
}

TEST(Shadow, TransparencyBlendsOverTheShadowBounds) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetSmooth(false);
  shadow.SetSize(4);
  shadow.SetTransparency(30);
  shadow.Draw(canvas, TRect{10, 10, 50, 40}, 0);
  const auto names = canvas.Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "BeginBlend");
  EXPECT_EQ(names.back(), "EndBlend");
  // The box moved by 4 is {14, 14, 54, 44}; one more pixel on the right and bottom takes in the
  // strips' far edges. The last argument is the transparency.
  EXPECT_EQ(canvas.CallsNamed("BeginBlend")[0].Args, (std::vector<double>{14, 14, 55, 45, 30}));
}

TEST(Shadow, SmoothEllipseFadesInsideAnEllipticClip) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetColor(RGBColor(100, 100, 100));
  shadow.SetSize(3);
  shadow.DrawEllipse(canvas, TRect{10, 10, 30, 24}, 0);
  const auto names = canvas.Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "ClipToEllipse");
  EXPECT_EQ(canvas.CallsNamed("ClipToEllipse")[0].Args, (std::vector<double>{13, 13, 33, 27, 0}));
  EXPECT_EQ(canvas.Count("RemoveClip"), 2);  // the radial fill's own clip, then the ellipse
  const auto rings = canvas.CallsNamed("Ellipse");
  ASSERT_FALSE(rings.empty());
  // Outermost ring towards the light end colour, centre the dark start.
  EXPECT_EQ(rings.back().Brush.Color, RGBColor(0, 0, 0));
  // Two clips are active while the rings are drawn, the ellipse's and the radial fill's inside it.
  for (const auto& r : rings) EXPECT_EQ(r.ClipDepth, 2);
  EXPECT_EQ(canvas.Last()->Name, "RemoveClip");
  // The depth is noted before the removal takes effect, so 1 means that only the ellipse's clip
  // was left to remove.
  EXPECT_EQ(canvas.Last()->ClipDepth, 1);
}

TEST(Shadow, EllipseOfAnEmptyBoxDrawsNothing) {
  ShadowCanvas canvas;
  TDezShadow shadow;
  shadow.SetSize(3);
  // Left equals Right, so the box has no width and not even a clip may be set.
  shadow.DrawEllipse(canvas, TRect{10, 10, 10, 30}, 0);
  EXPECT_EQ(canvas.Count("Ellipse"), 0);
  EXPECT_EQ(canvas.Count("ClipToEllipse"), 0);
  // Without smoothing the shadow is a single ellipse, the box moved by 3 both ways, at the depth
  // given.
  shadow.SetSmooth(false);
  shadow.DrawEllipse(canvas, TRect{10, 10, 30, 30}, 4);
  ASSERT_EQ(canvas.Count("Ellipse3D"), 1);
  EXPECT_EQ(canvas.Last("Ellipse3D")->Args, (std::vector<double>{13, 13, 33, 33, 4}));
}

}  // namespace
}  // namespace plotvane
