#include "canvas/blend.h"

#include <gtest/gtest.h>

#include "canvas/canvas_unit.h"
#include "canvas/colors.h"
#include "platform/gdi/bitmap.h"

namespace plotvane {
namespace {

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
  DezCanvasFinalize();
}

TEST(BlendBitmaps, PositionClipsToTheDestination) {
  TBitmap source(4, 4), dest(5, 5);
  source.Fill(clBlack);
  dest.Fill(clWhite);
  BlendBitmaps(source, dest, TPoint{3, -2}, 0);  // negative coordinates become 0
  EXPECT_EQ(dest.Pixel(3, 0), clBlack);
  EXPECT_EQ(dest.Pixel(4, 3), clBlack);
  EXPECT_EQ(dest.Pixel(4, 4), clWhite);
  EXPECT_EQ(dest.Pixel(2, 0), clWhite);
  BlendBitmaps(source, dest, TPoint{5, 0}, 0);  // nothing left to blend
  BlendBitmapsPerPixel(source, dest, TPoint{9, 9}, 0);
  EXPECT_EQ(dest.Pixel(4, 4), clWhite);
}

TEST(Exchange, SwapsValues) {
  int a = 1, b = 2;
  ExchangeInteger(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  double x = 1.5, y = -2;
  ExchangeDouble(x, y);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, 1.5);
}

}  // namespace
}  // namespace plotvane
