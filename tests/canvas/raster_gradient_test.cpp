// Gradient fills of the raster canvas: band placement and colour steps in
// every direction, balance, the middle colour and degenerate rectangles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using plotvane::testing::PicturesMatch;
using rastertest::RasterChart;

int Red(TColor c) { return GetRValue(c); }

// The linear step colour of one channel, as the canvas places it.
int Linear(int first, int second, int i, int n) { return first + i * (second - first) / n; }

struct RowCase {
  const char* name;
  TGradientDirection direction;
  TRect rect;
  bool alongY;      // bands are rows (else columns)
  bool whiteAtEnd;  // the white StartColor lies at the bottom/right edge (step 0)
};

TEST(RasterGradient, LinearBandsInEachDirection) {
  const RowCase cases[] = {
      {"top-bottom: bottom row white", gdTopBottom, {0, 0, 100, 10}, true, true},
      {"bottom-top: top row white", gdBottomTop, {0, 0, 100, 10}, true, false},
      {"left-right: right column white", gdLeftRight, {0, 0, 10, 100}, false, true},
      {"right-left: left column white", gdRightLeft, {0, 0, 10, 100}, false, false},
  };
  for (const RowCase& c : cases) {
    RasterChart chart;
    chart.Begin(100, 100, false);
    chart.canvas.FillGradient(c.rect, clWhite, clBlack, c.direction, 50);
    for (int k = 0; k < 10; ++k) {
      // Ten one-pixel bands; step 0 at the bottom or right edge.
      const int step = 9 - k;
      const int expected = c.whiteAtEnd ? Linear(255, 0, step, 9) : Linear(0, 255, step, 9);
      const TColor got = c.alongY ? chart.At(50, k) : chart.At(k, 50);
      EXPECT_EQ(got, RGBColor(expected, expected, expected)) << c.name << " band " << k;
    }
  }
}

TEST(RasterGradient, BalanceBendsTheSteps) {
  RasterChart chart;
  chart.Begin(20, 10, false);
  chart.canvas.FillGradient(TRect{0, 0, 20, 10}, clWhite, clBlack, gdTopBottom, 100);
  // Step 4 of 9 (row 5): f = (5 / 10) ^ 2 = 0.25, a quarter of the way.
  EXPECT_EQ(Red(chart.At(3, 5)), 255 - 64);
  // Step 0 (bottom row): f = 0.01, step 9 (top row): f = 1.
  EXPECT_EQ(Red(chart.At(3, 9)), 255 - 3);
  EXPECT_EQ(Red(chart.At(3, 0)), 0);
  chart.canvas.FillGradient(TRect{0, 0, 20, 10}, clWhite, clBlack, gdTopBottom, 0);
  // Exponent 0.5: the middle step is sqrt(0.5) of the way.
  EXPECT_EQ(Red(chart.At(3, 5)), 255 - 180);
}

TEST(RasterGradient, TallRectangleUsesAtMost256Bands) {
  RasterChart chart;
  chart.Begin(4, 1000, false);
  chart.canvas.FillGradient(TRect{0, 0, 4, 1000}, clWhite, clBlack, gdTopBottom, 50);
  std::vector<int> runs;
  TColor last = chart.At(1, 0);
  int run = 0;
  for (int y = 0; y < 1000; ++y) {
    const TColor c = chart.At(1, y);
    if (c != last) {
      runs.push_back(run);
      run = 0;
      last = c;
    }
    ++run;
  }
  runs.push_back(run);
  EXPECT_EQ(runs.size(), 256u);
  for (int r : runs) EXPECT_TRUE(r == 3 || r == 4) << r;
}

TEST(RasterGradient, TooSmallRectanglesDrawNothing) {
  // Fewer than 2 pixels along the gradient: no bands.
  RasterChart chart;
  chart.Begin(10, 10, false);
  for (TGradientDirection d : {gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft}) {
    chart.canvas.FillGradient(TRect{2, 2, 3, 3}, clBlack, clBlack, d, 50);
  }
  chart.canvas.FillGradient(TRect{2, 5, 9, 6}, clBlack, clBlack, gdTopBottom, 50);
  chart.canvas.FillGradient(TRect{2, 1, 3, 9}, clBlack, clBlack, gdLeftRight, 50);
  // Empty rectangles leave everything as it was, in every direction.
  for (int d = gdTopBottom; d <= gdDiagonalDown; ++d) {
    chart.canvas.FillGradient(TRect{5, 5, 5, 9}, clBlack, clBlack, static_cast<TGradientDirection>(d), 50);
    chart.canvas.FillGradient(TRect{5, 5, 9, 5}, clBlack, clBlack, static_cast<TGradientDirection>(d), 50);
  }
  EXPECT_EQ(rastertest::CountInked(chart.Pixels()), 0);
  // A one-pixel radial gradient keeps its rim colour (the end colour).
  chart.canvas.FillGradient(TRect{3, 3, 4, 4}, clBlack, clWhite, gdRadial, 50);
  EXPECT_EQ(chart.At(3, 3), clWhite);
}

TEST(RasterGradient, MiddleColourFallsOnTheSplitLine) {
  TDezGradient gradient;
  gradient.SetStartColor(clWhite);
  gradient.SetMidColor(clRed);
  gradient.SetEndColor(clBlack);
  gradient.SetVisible(true);
  struct Case {
    TGradientDirection direction;
    TPoint start, split0, split1, end;
  } cases[] = {
      {gdTopBottom, {5, 19}, {5, 9}, {5, 10}, {5, 0}},
      {gdBottomTop, {5, 0}, {5, 9}, {5, 10}, {5, 19}},
      {gdLeftRight, {19, 5}, {9, 5}, {10, 5}, {0, 5}},
      {gdRightLeft, {0, 5}, {9, 5}, {10, 5}, {19, 5}},
  };
  for (const Case& c : cases) {
    RasterChart chart;
    chart.Begin(20, 20, false);
    gradient.SetDirection(c.direction);
    gradient.Draw(chart.canvas, TRect{0, 0, 20, 20});
    EXPECT_EQ(chart.At(c.start.X, c.start.Y), clWhite) << c.direction;
    EXPECT_EQ(chart.At(c.split0.X, c.split0.Y), clRed) << c.direction;
    EXPECT_EQ(chart.At(c.split1.X, c.split1.Y), clRed) << c.direction;
    EXPECT_EQ(chart.At(c.end.X, c.end.Y), clBlack) << c.direction;
  }
}

TEST(RasterGradient, FromCentreRings) {
  RasterChart chart;
  chart.Begin(11, 11, false);
  // Colours exchanged: the outermost ring has the end colour, the centre
  // (step N = 10) the start colour.
  chart.canvas.FillGradient(TRect{0, 0, 11, 11}, clWhite, clBlack, gdFromCenter, 50);
  for (int ring = 0; ring <= 5; ++ring) {
    const int v = Linear(0, 255, 2 * ring, 10);
    EXPECT_EQ(chart.At(ring, 5), RGBColor(v, v, v)) << ring;
    EXPECT_EQ(chart.At(10 - ring, 5), RGBColor(v, v, v)) << ring;
    EXPECT_EQ(chart.At(5, ring), RGBColor(v, v, v)) << ring;
    EXPECT_EQ(chart.At(ring, ring), RGBColor(v, v, v)) << ring;
  }
  EXPECT_EQ(chart.At(5, 5), clWhite);
  // A wide rectangle goes on along its long axis as shrinking lines.
  RasterChart wide;
  wide.Begin(12, 4, false);
  wide.canvas.FillGradient(TRect{0, 0, 12, 4}, clWhite, clBlack, gdFromCenter, 50);
  EXPECT_EQ(wide.At(0, 1), RGBColor(0, 0, 0));
  const int n = 6 + 2;
  const int v5 = Linear(0, 255, 2 + 5, n);
  EXPECT_EQ(wide.At(5, 1), RGBColor(v5, v5, v5));
  EXPECT_EQ(wide.At(6, 2), RGBColor(v5, v5, v5));
}

TEST(RasterGradient, FromCornerBands) {
  for (bool fromTop : {true, false}) {
    RasterChart chart;
    chart.Begin(10, 10, false);
    chart.canvas.FillGradient(TRect{0, 0, 10, 10}, clWhite, clBlack, fromTop ? gdFromTopLeft : gdFromBottomLeft, 50);
    // Pixel (x, y) lies on the band max(x, distance from the start row),
    // whose step is twice that; step 0, the corner, has the end colour.
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const int k = std::max(x, fromTop ? y : 9 - y);
        const int v = Linear(0, 255, 2 * k, 20);
        ASSERT_EQ(chart.At(x, y), RGBColor(v, v, v)) << fromTop << " " << x << "," << y;
      }
    }
  }
}

// A rectangle far larger than the picture: the rings near its centre count
// about a thousand million steps and still get their colours.
TEST(RasterGradient, HugeRectangleFromCentre) {
  RasterChart chart;
  chart.Begin(20, 20, false);
  const int half = 500'000'000;
  chart.canvas.FillGradient(TRect{10 - half, 10 - half, 10 + half, 10 + half}, clWhite, clBlack, gdFromCenter, 50);
  // Ring k (k pixels in from the edge) has step 2k of n = 10^9, counted
  // from the end colour (black) to the start colour at the centre.
  for (int xy : {0, 5, 9, 10}) {
    const std::int64_t k = std::min<std::int64_t>(std::int64_t{half} - 10 + xy, std::int64_t{half} + 9 - xy);
    const std::int64_t step = 2 * k;
    const int v = static_cast<int>(step * 255 / 1'000'000'000);
    EXPECT_EQ(chart.At(xy, xy), RGBColor(v, v, v)) << xy;
  }
}

TEST(RasterGradient, DiagonalLines) {
  for (bool up : {false, true}) {
    RasterChart chart;
    chart.Begin(100, 100, false);
    chart.canvas.FillGradient(TRect{0, 0, 100, 100}, clWhite, clBlack, up ? gdDiagonalUp : gdDiagonalDown, 50);
    const TPoint startCorner = up ? TPoint{0, 99} : TPoint{0, 0};
    const TPoint endCorner = up ? TPoint{99, 0} : TPoint{99, 99};
    EXPECT_GT(Red(chart.At(startCorner.X, startCorner.Y)), 235) << up;
    EXPECT_LT(Red(chart.At(endCorner.X, endCorner.Y)), 20) << up;
    // The other two corners lie half way.
    EXPECT_NEAR(Red(chart.At(99, startCorner.Y)), 128, 12) << up;
    EXPECT_NEAR(Red(chart.At(0, endCorner.Y)), 128, 12) << up;
    // Every pixel is covered and the colour falls steadily along the
    // diagonal.
    int previous = 256;
    for (int s = 0; s < 100; ++s) {
      const int v = Red(chart.At(s, up ? 99 - s : s));
      EXPECT_LE(v, previous + 4) << up << " " << s;
      previous = v;
    }
  }
  // The pen is as it was.
  RasterChart chart;
  chart.Begin(10, 10, false);
  chart.canvas.Pen().SetWidth(3);
  chart.canvas.Pen().SetColor(clRed);
  chart.canvas.FillGradient(TRect{0, 0, 10, 10}, clWhite, clBlack, gdDiagonalUp, 50);
  EXPECT_EQ(chart.canvas.Pen().Width(), 3);
  EXPECT_EQ(chart.canvas.Pen().Color(), clRed);
}

TEST(RasterGradient, RadialFromTheCanvas) {
  RasterChart chart;
  chart.Begin(41, 41, false);
  chart.canvas.FillGradient(TRect{0, 0, 40, 40}, clRed, clBlue, gdRadial, 70);
  EXPECT_EQ(chart.At(1, 1), clBlue);  // the corners keep the end colour
  const TColor centre = chart.At(20, 20);
  EXPECT_GT(GetRValue(centre), 200);
  EXPECT_LT(GetBValue(centre), 60);
  EXPECT_EQ(chart.At(40, 40), clWhite);  // nothing outside the rectangle
}

TEST(RasterGradient, DeviceBrushAndPlainBrushesPaintAlike) {
  RasterChart plain, device;
  plain.Begin(50, 40, false);
  device.Begin(50, 40, false);
  plain.canvas.Brush().SetColor(clLime);
  const TRect r{3, 2, 47, 38};
  DezCanvasFinalize();
  for (int d = gdTopBottom; d <= gdDiagonalDown; ++d) {
    plain.canvas.FillGradient(r, clYellow, clNavy, static_cast<TGradientDirection>(d), d == gdTopBottom ? 30 : 50);
  }
  EXPECT_EQ(plain.canvas.Brush().Color(), clLime);  // the brush is put back
  DezCanvasInitialize();
  for (int d = gdTopBottom; d <= gdDiagonalDown; ++d) {
    device.canvas.FillGradient(r, clYellow, clNavy, static_cast<TGradientDirection>(d), d == gdTopBottom ? 30 : 50);
  }
  DezCanvasFinalize();
  EXPECT_TRUE(PicturesMatch("gradient_brushes", plain.Pixels(), device.Pixels(), 0, 0));
}

// Bands across and diagonal lines go in as whole rows on the device brush
// path: the same pixels as band by band, inside a clip that is no
// rectangle and for rectangles reaching far past the picture.
TEST(RasterGradient, BandsAcrossMatchBandByBandUnderAClip) {
  const TFourPoints clip{TPoint{25, 0}, TPoint{49, 20}, TPoint{25, 39}, TPoint{0, 20}};
  for (const TRect r : {TRect{3, 2, 47, 38}, TRect{-3000000, 5, 2000000, 30}}) {
    auto draw = [&](TDezCanvas3D& c) {
      c.ClipToPolygon(clip, 4);
      c.FillGradient(r, clYellow, clNavy, gdLeftRight, 50);
      c.FillGradient(TRect{r.Left, r.Top + 20, r.Right, r.Bottom + 20}, clRed, clAqua, gdRightLeft, 70);
      c.FillGradient(TRect{r.Left, r.Top - 10, r.Right, r.Top + 8}, clLime, clPurple, gdDiagonalUp, 50);
      c.FillGradient(TRect{r.Left, r.Bottom - 8, r.Right, r.Bottom + 10}, clLime, clPurple, gdDiagonalDown, 50);
    };
    RasterChart plain, device;
    plain.Begin(50, 40, false);
    device.Begin(50, 40, false);
    DezCanvasFinalize();
    draw(plain.canvas);
    DezCanvasInitialize();
    draw(device.canvas);
    DezCanvasFinalize();
    EXPECT_TRUE(PicturesMatch("gradient_across", plain.Pixels(), device.Pixels(), 0, 0));
    EXPECT_EQ(device.At(1, 1), clWhite);  // outside the clip
  }
}

// Rings from the centre and bands from a corner go in row by row on the
// device brush path: the same pixels as strip by strip, for odd and even
// sides (the centre lines of even sides are painted by the rings past the
// middle), under no clip and a clip that is no rectangle, and for
// rectangles partly off the picture.
TEST(RasterGradient, RingsAndCornersMatchStripByStrip) {
  const TFourPoints clip{TPoint{25, 0}, TPoint{49, 20}, TPoint{25, 39}, TPoint{0, 20}};
  std::vector<TRect> rects;
  for (int w = 1; w <= 7; ++w)
    for (int h = 1; h <= 7; ++h) rects.push_back(TRect{20, 15, 20 + w, 15 + h});
  for (const TRect r : {TRect{3, 2, 47, 38}, TRect{2, 3, 48, 36}, TRect{-7, -4, 30, 25}, TRect{9, 11, 61, 52},
                        TRect{5, 5, 44, 6}, TRect{5, 5, 6, 34}})
    rects.push_back(r);
  for (const bool clipped : {false, true}) {
    for (const TGradientDirection d : {gdFromCenter, gdFromTopLeft, gdFromBottomLeft, gdDiagonalUp, gdDiagonalDown}) {
      for (const TRect& r : rects) {
        auto draw = [&](TDezCanvas3D& c) {
          if (clipped) c.ClipToPolygon(clip, 4);
          c.FillGradient(r, clYellow, clNavy, d, r.Left % 2 == 0 ? 50 : 80);
        };
        RasterChart plain, device;
        plain.Begin(50, 40, false);
        device.Begin(50, 40, false);
        DezCanvasFinalize();
        draw(plain.canvas);
        DezCanvasInitialize();
        draw(device.canvas);
        DezCanvasFinalize();
        ASSERT_TRUE(PicturesMatch("gradient_rows", plain.Pixels(), device.Pixels(), 0, 0))
            << "direction " << d << " rect " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom
            << (clipped ? " clipped" : "");
      }
    }
  }
}

TEST(RasterGradient, HugeRectanglesPaintOnlyWhatShows) {
  // Rectangles far larger than the picture (as a zoomed chart makes them)
  // finish at once and cover the picture.
  const TRect huge{-60000000, -50000000, 60000000, 50000000};
  for (TGradientDirection d :
       {gdTopBottom, gdFromCenter, gdFromTopLeft, gdFromBottomLeft, gdDiagonalUp, gdDiagonalDown}) {
    RasterChart chart;
    chart.Begin(60, 40, false);
    chart.canvas.FillGradient(huge, clRed, clBlue, d, 50);
    int white = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) white += chart.At(x, y) == clWhite;
    EXPECT_EQ(white, 0) << d;
  }
}

TEST(RasterGradient, BalanceBendsEveryDirection) {
  // Balance 100 bends each step by ((i + 1) / (N + 1)) ^ 2 in the rings,
  // corners and diagonals as in the bands; the directions other than
  // top-bottom, left-right and the diagonals run from the end colour.
  struct Case {
    const char* name;
    TGradientDirection direction;
    TPoint probe;
    int balanced;  // red at the probe with balance 100
    int linear;    // the same with balance 50
  };
  const Case cases[] = {
      // Ring 2 of 10 x 10 has step 4 of N = 10, from black.
      {"from centre", gdFromCenter, {2, 2}, 53, 102},
      // Row 3 from the corner has step 6 of N = 20, from black.
      {"from top-left", gdFromTopLeft, {3, 3}, 28, 76},
      {"from bottom-left", gdFromBottomLeft, {3, 6}, 28, 76},
      // Line s = 6 of T = 20 takes step 19 * 6 div 20 = 5 of N = 19,
      // from white.
      {"diagonal down", gdDiagonalDown, {3, 3}, 232, 188},
  };
  for (const Case& c : cases) {
    for (const int balance : {100, 50}) {
      RasterChart chart;
      chart.Begin(10, 10, false);
      chart.canvas.FillGradient(TRect{0, 0, 10, 10}, clWhite, clBlack, c.direction, balance);
      EXPECT_EQ(Red(chart.At(c.probe.X, c.probe.Y)), balance == 50 ? c.linear : c.balanced)
          << c.name << " balance " << balance;
    }
  }
}

TEST(RasterGradient, DiagonalLineSteps) {
  // 10 x 10: T = 20 lines, N = 19. Going down line s starts at (Left,
  // Top + s); going up at (Left, Bottom - s), where Bottom is the edge
  // below the last row. Line 2 takes step 19 * 2 div 20 = 1.
  struct Case {
    TGradientDirection direction;
    TPoint probe;
    int red;
  };
  const int step1 = 255 - 255 / 19;
  const Case cases[] = {
      {gdDiagonalDown, {0, 2}, step1}, {gdDiagonalDown, {0, 0}, 255},
      {gdDiagonalUp, {0, 8}, step1},   {gdDiagonalUp, {0, 9}, 255},
      {gdDiagonalUp, {1, 9}, step1},
  };
  for (const Case& c : cases) {
    RasterChart chart;
    chart.Begin(10, 10, false);
    chart.canvas.FillGradient(TRect{0, 0, 10, 10}, clWhite, clBlack, c.direction, 50);
    EXPECT_EQ(Red(chart.At(c.probe.X, c.probe.Y)), c.red)
        << (c.direction == gdDiagonalUp ? "up " : "down ") << c.probe.X << "," << c.probe.Y;
  }
}

}  // namespace
}  // namespace plotvane
