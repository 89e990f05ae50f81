// Shadows drawn on the raster canvas: smooth fading rows and columns, flat
// rectangles, negative sizes, transparency.

#include <gtest/gtest.h>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"

namespace plotvane {
namespace {

using rastertest::RasterChart;

TColor Grey(int v) { return RGBColor(v, v, v); }

TEST(RasterShadow, SmoothRowsLightenStepByStep) {
  RasterChart chart;
  chart.Begin(80, 60, false);
  TDezShadow shadow;
  shadow.SetColor(clBlack);
  shadow.SetVertSize(5);
  chart.canvas.BeginNoRotation();
  shadow.Draw(chart.canvas, TRect{10, 10, 50, 30}, 0);
  chart.canvas.EndNoRotation();
  // Step = round(255 / 5) = 51: rows 0, 51, 102, 153, 204 under the box.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(chart.At(20, 30 + i), Grey(51 * i)) << i;
    // Row i runs from Left to Right - V + i (its last pixel left out).
    EXPECT_EQ(chart.At(44 + i, 30 + i), Grey(51 * i)) << i;
    EXPECT_EQ(chart.At(45 + i, 30 + i), clWhite) << i;
  }
  EXPECT_EQ(chart.At(20, 35), clWhite);
  EXPECT_EQ(chart.At(9, 30), clWhite);
  // No right edge without a horizontal size.
  EXPECT_EQ(chart.At(50, 20), clWhite);
}

TEST(RasterShadow, SmoothCornerSteps) {
  RasterChart chart;
  chart.Begin(80, 60, false);
  TDezShadow shadow;
  shadow.SetColor(clBlack);
  shadow.SetSize(3);  // step 85
  chart.canvas.BeginNoRotation();
  shadow.Draw(chart.canvas, TRect{10, 10, 40, 30}, 0);
  chart.canvas.EndNoRotation();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chart.At(25, 30 + i), Grey(85 * i)) << "row " << i;
    EXPECT_EQ(chart.At(40 + i, 20), Grey(85 * i)) << "column " << i;
  }
  // The columns start V below the top.
  EXPECT_EQ(chart.At(40, 12), clWhite);
  EXPECT_EQ(chart.At(40, 13), Grey(0));
}

TEST(RasterShadow, SizeOneIsFlatAndNegativeSizesLieAboveAndLeft) {
  RasterChart chart;
  chart.Begin(80, 60, false);
  TDezShadow one;
  one.SetColor(clRed);
  one.SetSize(1);
  chart.canvas.BeginNoRotation();
  one.Draw(chart.canvas, TRect{10, 10, 30, 20}, 0);
  // Flat rectangles in the shadow colour: under the box and to its right.
  EXPECT_EQ(chart.At(20, 20), clRed);
  EXPECT_EQ(chart.At(30, 15), clRed);

  TDezShadow negative;
  negative.SetColor(clBlue);
  negative.SetSmooth(false);
  negative.SetSize(-4);
  negative.Draw(chart.canvas, TRect{40, 30, 70, 50}, 0);
  chart.canvas.EndNoRotation();
  EXPECT_EQ(chart.At(50, 27), clBlue);  // above
  EXPECT_EQ(chart.At(37, 40), clBlue);  // to the left
  EXPECT_EQ(chart.At(50, 51), clWhite);
  EXPECT_EQ(chart.At(71, 40), clWhite);
}

TEST(RasterShadow, TransparentShadowMixesWithTheBackground) {
  RasterChart chart;
  chart.Begin(60, 40, false);
  TDezShadow shadow;
  shadow.SetColor(clBlack);
  shadow.SetSmooth(false);
  shadow.SetSize(6);
  shadow.SetTransparency(50);
  chart.canvas.BeginNoRotation();
  shadow.Draw(chart.canvas, TRect{10, 10, 30, 20}, 0);
  chart.canvas.EndNoRotation();
  const int v = GetRValue(chart.At(20, 23));
  EXPECT_NEAR(v, 128, 3);
}

TEST(RasterShadow, ShadowIn3DLiesInItsDepthPlane) {
  RasterChart chart;
  chart.Begin(100, 100, true, 0);  // orthogonal 45: depth 10 moves (10, -10)
  TDezShadow shadow;
  shadow.SetColor(clBlack);
  shadow.SetSmooth(false);
  shadow.SetSize(4);
  shadow.Draw(chart.canvas, TRect{20, 40, 50, 60}, 10);
  EXPECT_EQ(chart.At(40, 52), clBlack);  // under the box, moved by depth
  EXPECT_EQ(chart.At(40, 61), clWhite);
}

}  // namespace
}  // namespace plotvane
