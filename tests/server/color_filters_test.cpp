// The HSL conversions and the four colour filters on tables of pixels,
// with the edges of every range and the hue that comes out as 360.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "server/output/color_filters.h"

namespace plotvane::test {
namespace {

// Checks the HSL conversions against fixed tables, then the filters that change a bitmap's pixels
// through them. Row packs a list of colours into a bitmap one line high, a filter changes it in
// place, and Pixels reads the line back for comparison. The last test uses the conversions
// themselves as the reference: it works out each pixel alone and expects the filters to agree on a
// whole picture.
TEST(HslConversion, RgbToHsl) {
  const struct {
    int r, g, b;
    // For (255, 0, 1) the hue is 360 - 60 / 255 = 359.76, which rounds to 360, so both 0 and 360
    // can come out for a red.
    THsl hsl;
  } cases[] = {
      {0, 0, 0, {0, 0, 0}},         {255, 255, 255, {0, 0, 100}},  {128, 128, 128, {0, 0, 50}},
      {255, 0, 0, {0, 100, 50}},    {0, 255, 0, {120, 100, 50}},   {0, 0, 255, {240, 100, 50}},
      {255, 255, 0, {60, 100, 50}}, {255, 0, 255, {300, 100, 50}}, {255, 0, 1, {360, 100, 50}},
      {1, 0, 0, {0, 100, 0}},       {200, 50, 50, {0, 60, 49}},    {10, 20, 200, {237, 90, 41}},
      {250, 240, 245, {330, 50, 96}},
  };
  for (const auto& c : cases) EXPECT_EQ(RgbToHsl(c.r, c.g, c.b), c.hsl) << c.r << "," << c.g << "," << c.b;
}

TEST(HslConversion, HslToRgb) {
  const struct {
    int h, s, l;
    TRgbTriple rgb;
  } cases[] = {
      {2, 100, 50, {255, 8, 0}},       // 8.5 rounds to the even 8
      {6, 100, 50, {255, 26, 0}},      // 25.5 rounds to the even 26
      {0, 0, 50, {128, 128, 128}},     {120, 100, 100, {255, 255, 255}}, {0, 100, 0, {0, 0, 0}},
      {60, 100, 50, {255, 255, 0}},    {61, 100, 50, {251, 255, 0}},     {180, 100, 50, {0, 255, 255}},
      {240, 100, 50, {0, 0, 255}},     {300, 100, 50, {255, 0, 255}},    {359, 100, 50, {255, 0, 4}},
      {0, 100, 25, {128, 0, 0}},       {0, 100, 75, {255, 128, 128}},    {0, 50, 50, {192, 64, 64}},
      // Outside the accepted ranges: black.
      {360, 50, 50, {0, 0, 0}},        {-1, 50, 50, {0, 0, 0}},          {0, 101, 50, {0, 0, 0}},
      {0, -1, 50, {0, 0, 0}},          {0, 50, 101, {0, 0, 0}},          {0, 50, -1, {0, 0, 0}},
  };
  // A hue of 360 gives black here although RgbToHsl can return it, so a hue must pass through
  // WrapHue before it is turned back into a colour.
  for (const auto& c : cases) EXPECT_EQ(HslToRgb(c.h, c.s, c.l), c.rgb) << c.h << "," << c.s << "," << c.l;
}

TEST(HslConversion, SettingsAreLimitedToTheirRanges) {
  EXPECT_EQ(LimitHueShift(360), 180);
  EXPECT_EQ(LimitHueShift(-181), -180);
  EXPECT_EQ(LimitHueShift(-7), -7);
  EXPECT_EQ(LimitSaturationShift(-500), -100);
  EXPECT_EQ(LimitSaturationShift(101), 100);
  EXPECT_EQ(LimitBrightnessShift(1000), 100);
  EXPECT_EQ(LimitBrightnessShift(-100), -100);
  // The wrap is by 359, not 360: 360 becomes 1, 540 becomes 181 and -1 becomes 358, while 359 is
  // in range and stays.
  EXPECT_EQ(WrapHue(360), 1);
  EXPECT_EQ(WrapHue(540), 181);
  EXPECT_EQ(WrapHue(-1), 358);
  EXPECT_EQ(WrapHue(359), 359);
}

// One row of pixels given as red, green, blue.
TBitmap Row(const std::vector<TRgbTriple>& pixels) {
  TBitmap b(static_cast<int>(pixels.size()), 1);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The pixel's bytes lie blue, green, red, so the channels are given in reverse.
    b.ScanLine(0)[i] = TBitmapPixel{static_cast<std::uint8_t>(pixels[i].B), static_cast<std::uint8_t>(pixels[i].G),
                                    static_cast<std::uint8_t>(pixels[i].R), 0};
  }
  return b;
}

std::vector<TRgbTriple> Pixels(const TBitmap& b) {
  std::vector<TRgbTriple> out;
  for (int x = 0; x < b.Width(); ++x) {
    const TBitmapPixel& p = b.ScanLine(0)[x];
    out.push_back(TRgbTriple{p.R, p.G, p.B});
  }
  return out;
}

TEST(ColorFilters, EachFilterOnATableOfPixels) {
  using F = void (*)(TBitmap&, int);
  const struct {
    const char* name;
    F filter;
    int amount;
    // Hue -180 on red gives -180 + 359 = 179, hence blue 251 and not 255. Hue +10 on 360 gives 370
    // - 359 = 11, hence green 255 * 11 / 60 = 46.75, rounded to 47.
    TRgbTriple in, out;
  } cases[] = {
      {"hue +180 on red", ShiftHue, 180, {255, 0, 0}, {0, 255, 255}},
      {"hue -180 on red wraps by 359", ShiftHue, -180, {255, 0, 0}, {0, 255, 251}},
      {"hue +10 on a hue of 360", ShiftHue, 10, {255, 0, 1}, {255, 47, 0}},
      {"hue on grey keeps it", ShiftHue, 90, {77, 77, 77}, {77, 77, 77}},
      {"saturation -100 gives grey of the lightness", ShiftSaturation, -100, {200, 50, 50}, {125, 125, 125}},
      {"saturation stops at 99", ShiftSaturation, 10, {255, 0, 0}, {254, 1, 1}},
      {"saturation brings a hue of 360 back", ShiftSaturation, -10, {255, 0, 1}, {242, 16, 13}},
      {"brightness +100 stops at 99", ShiftBrightness, 100, {255, 255, 255}, {252, 252, 252}},
      {"brightness -100 gives black", ShiftBrightness, -100, {10, 200, 30}, {0, 0, 0}},
      {"brightness brings a hue of 360 back", ShiftBrightness, -25, {255, 0, 1}, {128, 2, 0}},
  };
  for (const auto& c : cases) {
    // The colour stands twice with black between, so its second result must match the first even
    // after another colour was handled.
    TBitmap b = Row({c.in, {0, 0, 0}, c.in});
    c.filter(b, c.amount);
    const std::vector<TRgbTriple> got = Pixels(b);
    EXPECT_EQ(got[0], c.out) << c.name;
    EXPECT_EQ(got[2], c.out) << c.name;
  }
}

TEST(ColorFilters, GreyWeighsTheChannels) {
  TBitmap b = Row({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}});
  MakeGray(b);
  // Weights of 77, 151 and 28 out of 256, cut to whole numbers, give these values: blue is 255 *
  // 28 / 256 = 27.9, so 27, and white stays 255.
  const std::vector<TRgbTriple> expected = {{76, 76, 76}, {150, 150, 150}, {27, 27, 27}, {255, 255, 255}, {0, 0, 0}};
  EXPECT_EQ(Pixels(b), expected);
}

TEST(ColorFilters, RenderStepRunsTheFiltersInOrderWithinTheirRanges) {
  TBitmap b = Row({{255, 0, 0}});
  ApplyColorFilters(b, 181, -101, 101, false);  // all out of range: nothing
  EXPECT_EQ(Pixels(b)[0], (TRgbTriple{255, 0, 0}));
  // Zero has to skip a filter altogether: a saturation shift of 0 would still cap red's 100 at 99
  // and give (254, 1, 1).
  ApplyColorFilters(b, 0, 0, 0, false);
  EXPECT_EQ(Pixels(b)[0], (TRgbTriple{255, 0, 0}));
  // Hue turns red into (0, 255, 255), whose grey is 178. Grey first would give 76, which a hue
  // shift then leaves alone.
  ApplyColorFilters(b, 180, 0, 0, true);  // hue first, then grey
  EXPECT_EQ(Pixels(b)[0], (TRgbTriple{178, 178, 178}));

  TBitmap c = Row({{200, 50, 50}});
  ApplyColorFilters(c, 0, -100, -100, false);  // saturation, then brightness
  EXPECT_EQ(Pixels(c)[0], (TRgbTriple{0, 0, 0}));
}

TEST(ColorFilters, ManyColoursGiveWhatEachPixelAloneGives) {
  // More distinct colours than the filters remember, in runs and alone.
  TBitmap b(97, 61);
  std::uint32_t seed = 12345;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      // Every seventh column keeps the previous seed and so repeats the colour before it, which
      // makes the short runs.
      if (x % 7 != 0) seed = seed * 1103515245u + 12345u;
      b.ScanLine(y)[x] = TBitmapPixel{static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed >> 16),
                                      static_cast<std::uint8_t>(seed >> 24), 0};
    }
  const TBitmap original = b;
  ShiftHue(b, 77);
  ShiftSaturation(b, -33);
  ShiftBrightness(b, 12);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TBitmapPixel& p = original.ScanLine(y)[x];
      THsl h = RgbToHsl(p.R, p.G, p.B);
      TRgbTriple t = HslToRgb(WrapHue(h.H + 77), h.S, h.L);
      // The filters store whole bytes between steps, so the reference must also go back through
      // RGB each time to round alike.
      h = RgbToHsl(t.R, t.G, t.B);
      t = HslToRgb(WrapHue(h.H), std::clamp(h.S - 33, 0, 99), h.L);
      h = RgbToHsl(t.R, t.G, t.B);
      t = HslToRgb(WrapHue(h.H), h.S, std::clamp(h.L + 12, 0, 99));
      const TBitmapPixel& q = b.ScanLine(y)[x];
      ASSERT_EQ((TRgbTriple{q.R, q.G, q.B}), t) << x << "," << y;
    }
}

}  // namespace
}  // namespace plotvane::test
