/*
 * Checks bitmap blending on two paths, the device's constant-alpha blend and the per-pixel one,
 * which round differently and treat white differently. DezCanvasInitialize and DezCanvasFinalize
 * switch the device blend on and off for the whole process, so tests that depend on the path set
 * that state themselves. Expected pixels are small known colours or are recomputed from each
 * path's formula.
 */
#include "canvas/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "canvas/DezCanvas.h"
#include "canvas/canvas_unit.h"
#include "canvas/colors.h"
#include "platform/gdi/bitmap.h"

namespace plotvane {
namespace {

// The percentage is the share of the destination that stays: 100 leaves it unchanged and 0
// replaces it. At 50, red goes from 200 to 100, green from 100 to 50 and blue from 0 to 100. Both
// paths give these values, so the test does not set up the device blend.
TEST(BlendBitmaps, PercentOfTheDestinationIsKept) {
  struct Case {
    double percent;
    TColor expected;
  } cases[] = {{100, RGBColor(200, 100, 0)}, {0, RGBColor(0, 0, 200)}, {50, RGBColor(100, 50, 100)}};
  for (const auto& c : cases) {
    TBitmap source(2, 2), dest(2, 2);
    source.Fill(0xC80000);  // blue 200
    dest.Fill(0x0064C8);    // red 200, green 100
    BlendBitmaps(source, dest, TPoint{0, 0}, c.percent);
    EXPECT_EQ(dest.Pixel(1, 1), c.expected) << c.percent;
  }
}

// Pictures of every byte value, odd widths (so the rows end between
// blocks) and an offset window: both paths give their formula's result on
// every channel and leave the unused byte alone.
TEST(BlendBitmaps, BothPathsFollowTheirFormulasOnEveryByte) {
  DezCanvasInitialize();
  // Without the device blend BlendBitmaps would take the per-pixel path, and the constant-alpha
  // formula would not be tested.
  ASSERT_TRUE(CanvasBlendFunctionAvailable());
  // Widths just below, at and above 16, a single pixel, and 53, which is three times 16 and 5
  // over.
  for (const int width : {1, 15, 16, 17, 53}) {
    // Three columns and two rows larger than the source, so that a blend at (2, 1) leaves a border
    // on all four sides that must stay untouched.
    TBitmap source(width, 7), dest0(width + 3, 9);
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(width);
    // A fixed seed per width makes a failure repeatable. The shift drops the low bits, which
    // repeat quickly in this kind of generator.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < width; ++x) source.SetPixel(x, y, next() & 0xFFFFFF);
    // Every fifth pixel along a row is white, so the per-pixel path's special case for white is
    // sure to be met.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < width + 3; ++x) dest0.SetPixel(x, y, (y + x) % 5 == 0 ? 0xFFFFFF : next() & 0xFFFFFF);
    // Gives the unused bytes varied values after the colours are set, so that an overwrite shows
    // up.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < width + 3; ++x) dest0.ScanLine(y)[x].Unused = static_cast<std::uint8_t>(x * 7 + y);
    for (const double percent : {0.0, 1.0, 33.3, 50.0, 64.7, 99.0, 100.0}) {
      TBitmap constant = dest0, perPixel = dest0;
      BlendBitmaps(source, constant, TPoint{2, 1}, percent);
      BlendBitmapsPerPixel(source, perPixel, TPoint{2, 1}, percent);
      // At 33.3 percent, 2.55 * 33.3 rounds to 85, so alpha is 170, while m is 100 - 33 = 67.
      const int alpha = std::clamp(255 - static_cast<int>(std::nearbyint(2.55 * percent)), 0, 255);
      const int m = std::clamp(100 - static_cast<int>(std::nearbyint(percent)), 0, 100);
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < width + 3; ++x) {
          const bool inside = x >= 2 && y >= 1 && y < 8 && x < width + 2;
          // Both expectations start as the old pixel, so outside the window they demand no change.
          TBitmapPixel d = dest0.ScanLine(y)[x], c = d, p = d;
          if (inside) {
            const TBitmapPixel s = source.ScanLine(y - 1)[x - 2];
            const std::uint8_t sc[3] = {s.B, s.G, s.R};
            std::uint8_t* cc[3] = {&c.B, &c.G, &c.R};
            // Done before the channels are mixed, so the blend starts from red 254. Only a pixel
            // with all three channels at 255 is changed.
            if (p.R == 255 && p.G == 255 && p.B == 255) p.R = 254;
            std::uint8_t* pc[3] = {&p.B, &p.G, &p.R};
            // The first formula rounds to nearest, the second truncates the change toward zero.
            // With source 0, destination 101 and 64.7 percent, alpha is 90 and m is 35: the first
            // gives (101 * 165 + 127) / 255 = 65, the second 101 - 35 = 66.
            for (int i = 0; i < 3; ++i) {
              *cc[i] = static_cast<std::uint8_t>((sc[i] * alpha + *cc[i] * (255 - alpha) + 127) / 255);
              *pc[i] = static_cast<std::uint8_t>(*pc[i] + (sc[i] - *pc[i]) * m / 100);
            }
          }
          const TBitmapPixel gc = constant.ScanLine(y)[x], gp = perPixel.ScanLine(y)[x];
          ASSERT_TRUE(gc.B == c.B && gc.G == c.G && gc.R == c.R && gc.Unused == d.Unused)
              << "constant alpha, width " << width << " percent " << percent << " at " << x << "," << y;
          ASSERT_TRUE(gp.B == p.B && gp.G == p.G && gp.R == p.R && gp.Unused == d.Unused)
              << "per pixel, width " << width << " percent " << percent << " at " << x << "," << y;
        }
      }
    }
  }
}

// At 100 percent nothing of the source is mixed in, so the white pixel's change to 254 comes from
// the marking alone, and the grey pixel stays as it was.
TEST(BlendBitmaps, PerPixelPathTurnsWhiteToRed254) {
  TBitmap source(1, 2), dest(1, 2);
  source.Fill(clBlack);
  dest.SetPixel(0, 0, clWhite);
  dest.SetPixel(0, 1, RGBColor(100, 100, 100));
  BlendBitmapsPerPixel(source, dest, TPoint{0, 0}, 100);
  EXPECT_EQ(dest.Pixel(0, 0), RGBColor(254, 255, 255));
  EXPECT_EQ(dest.Pixel(0, 1), RGBColor(100, 100, 100));
  BlendBitmapsPerPixel(source, dest, TPoint{0, 0}, 0);
  EXPECT_EQ(dest.Pixel(0, 1), clBlack);
  // The change is -101 * 50 / 100 = -50.5, cut to -50, which leaves 51. Rounding down would give
  // 50.
  dest.SetPixel(0, 1, RGBColor(101, 101, 101));
  BlendBitmapsPerPixel(source, dest, TPoint{0, 0}, 50);  // truncates toward zero
  EXPECT_EQ(dest.Pixel(0, 1), RGBColor(51, 51, 51));
}

// With the device's constant-alpha blend (after start-up) a white pixel
// kept whole stays white; without it (before start-up, after shutdown) the
// per-pixel path runs and marks it red 254.
TEST(BlendBitmaps, TakesThePerPixelPathWithoutTheDeviceBlend) {
  struct Case {
    bool started;
    TColor kept;
  } cases[] = {{true, clWhite}, {false, RGBColor(254, 255, 255)}, {true, clWhite}};
  // The third case starts the canvas again after a shutdown, which shows that the device blend
  // comes back.
  for (const Case& c : cases) {
    if (c.started) {
      DezCanvasInitialize();
    } else {
      DezCanvasFinalize();
    }
    ASSERT_EQ(CanvasBlendFunctionAvailable(), c.started);
    TBitmap source(1, 1), dest(1, 1);
    source.Fill(clBlack);
    dest.Fill(clWhite);
    BlendBitmaps(source, dest, TPoint{0, 0}, 100);
    EXPECT_EQ(dest.Pixel(0, 0), c.kept) << c.started;
  }
  // Leaves the device blend off, whichever case ran last.
  DezCanvasFinalize();
}

TEST(BlendBitmaps, PositionClipsToTheDestination) {
  TBitmap source(4, 4), dest(5, 5);
  source.Fill(clBlack);
  dest.Fill(clWhite);
  // The block lands at (3, 0) and covers rows 0 to 3 of columns 3 and 4. Had the -2 shifted it
  // instead, only rows 0 and 1 would be covered and the pixel at (4, 3) would stay white.
  BlendBitmaps(source, dest, TPoint{3, -2}, 0);  // negative coordinates become 0
  EXPECT_EQ(dest.Pixel(3, 0), clBlack);
  EXPECT_EQ(dest.Pixel(4, 3), clBlack);
  EXPECT_EQ(dest.Pixel(4, 4), clWhite);
  EXPECT_EQ(dest.Pixel(2, 0), clWhite);
  // Column 5 is one past the last of a destination 5 wide; the next call lies outside in both
  // directions.
  BlendBitmaps(source, dest, TPoint{5, 0}, 0);  // nothing left to blend
  BlendBitmapsPerPixel(source, dest, TPoint{9, 9}, 0);
  EXPECT_EQ(dest.Pixel(4, 4), clWhite);
}

TEST(Exchange, SwapsValues) {
  int a = 1, b = 2;
  ExchangeInteger(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  // 1.5 and -2 are exact in binary, so comparing them for equality is sound.
  double x = 1.5, y = -2;
  ExchangeDouble(x, y);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, 1.5);
}

}  // namespace
}  // namespace plotvane
