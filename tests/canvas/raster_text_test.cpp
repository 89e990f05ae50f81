// Text on the raster canvas: the chart font's shadow, outline and gradient,
// rotated text and text at a depth.

#include <gtest/gtest.h>

#include <functional>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using plotvane::testing::PicturesMatch;
using rastertest::CountInked;
using rastertest::Inked;
using rastertest::InkBounds;
using rastertest::RasterChart;

// Both colour tests leave slack for antialiased edges. On the white background a red pixel must be
// about 57 % covered before green and blue drop below 110, and a black one about 65 % before its
// channels drop below 90, so faint edge pixels count as neither.
bool IsRed(TColor c) { return GetRValue(c) > 160 && GetGValue(c) < 110 && GetBValue(c) < 110; }
bool IsDark(TColor c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }

// Gathers the picked pixels into a box whose right and bottom edges are exclusive: a single match
// at (3, 4) gives {3, 4, 4, 5}. The box starts inside out, so the first match sets all four sides;
// with no match Right stays 0 and a default box is returned instead of the inverted one.
TRect BoundsWhere(const TBitmap& b, const std::function<bool(TColor)>& pick) {
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (pick(b.Pixel(x, y))) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Right > r.Left ? r : TRect{};
}

TRect Moved(TRect r, int dx, int dy) { return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// The constructor begins the chart but leaves the font unapplied. A test finishes its font
// settings, then calls Apply, then draws.
struct TextChart : RasterChart {
  TDezFont font;
  TextChart(int w = 200, int h = 100) {
    Begin(w, h, false);
    font.SetSize(28);
    font.SetColor(clBlack);
  }
  void Apply() { canvas.ApplyFont(font); }
};

TEST(RasterText, ShadowOffsetsBothWays) {
  TextChart plain;
  plain.Apply();
  plain.canvas.TextOut(20, 20, "Shadow");
  // The shadowless text is the yardstick for both charts below. The assertion after it matters
  // because two empty boxes would also compare equal.
  const TRect ink = BoundsWhere(plain.Pixels(), IsDark);
  ASSERT_GT(ink.Right, ink.Left);

  TextChart positive;
  positive.font.Shadow().SetColor(clRed);
  positive.font.Shadow().SetHorizSize(4);
  positive.font.Shadow().SetVertSize(3);
  positive.Apply();
  positive.canvas.TextOut(20, 20, "Shadow");
  // The text stays; the shadow lies right and below it.
  EXPECT_EQ(BoundsWhere(positive.Pixels(), IsDark), ink);
  // Only the right and bottom edges are compared, since the black text can cover the left and top
  // parts of the shadow.
  const TRect shadow = BoundsWhere(positive.Pixels(), IsRed);
  EXPECT_EQ(shadow.Right, ink.Right + 4);
  EXPECT_EQ(shadow.Bottom, ink.Bottom + 3);

  TextChart negative;
  negative.font.Shadow().SetColor(clRed);
  // Sizes of -4 and -3 move the text by +4 and +3, so the drawing as a whole still begins where
  // plain text would. Now the text can cover the shadow's right and bottom, which leaves the left
  // and top edges to compare.
  negative.font.Shadow().SetHorizSize(-4);
  negative.font.Shadow().SetVertSize(-3);
  negative.Apply();
  negative.canvas.TextOut(20, 20, "Shadow");
  // The shadow takes the text's place and the text moves right and down.
  EXPECT_EQ(BoundsWhere(negative.Pixels(), IsDark), Moved(ink, 4, 3));
  const TRect moved = BoundsWhere(negative.Pixels(), IsRed);
  EXPECT_EQ(moved.Left, ink.Left);
  EXPECT_EQ(moved.Top, ink.Top);

  // Measuring adds the shadow's size either way.
  EXPECT_EQ(negative.canvas.TextWidth("Shadow"), plain.canvas.TextWidth("Shadow") + 4);
  EXPECT_EQ(negative.canvas.TextHeight("Shadow"), plain.canvas.TextHeight("Shadow") + 3);
}

TEST(RasterText, TransparentShadowBlends) {
  TextChart chart;
  chart.font.SetColor(clWhite);  // the text itself leaves no ink
  chart.font.Shadow().SetColor(clBlack);
  chart.font.Shadow().SetSize(2);
  chart.font.Shadow().SetTransparency(60);
  chart.Apply();
  chart.canvas.TextOut(20, 20, "WWW");
  // The minimum picks out pixels the shadow covers fully, as antialiased edges are lighter. On
  // white, 60 % transparency gives 255 * 0.6 = 153.
  int darkest = 255;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) darkest = std::min(darkest, int{GetRValue(chart.At(x, y))});
  // 60 % of the white background shows through the black shadow.
  EXPECT_NEAR(darkest, 153, 4);
}

TEST(RasterText, OutlineOnlyTextLeavesTheLettersHollow) {
  TextChart filled(200, 120);
  filled.font.SetSize(72);
  filled.Apply();
  filled.canvas.TextOut(10, 5, "H");

  TextChart hollow(200, 120);
  hollow.font.SetSize(72);
  hollow.font.SetColor(clNone);
  hollow.font.OutLine().SetVisible(true);
  hollow.font.OutLine().SetColor(clBlack);
  hollow.Apply();
  hollow.canvas.TextOut(10, 5, "H");

  // A pixel is interior when the whole 7 by 7 square around it is inked in the filled letter. That
  // keeps the count clear of the contour, where the outline's own ink is expected.
  int interior = 0, interiorInked = 0;
  const TBitmap& f = filled.Pixels();
  // The margin of 3 keeps every neighbour inside the picture: x runs to 196, and 196 + 3 is the
  // last column, 199.
  for (int y = 3; y < 117; ++y) {
    for (int x = 3; x < 197; ++x) {
      bool deep = true;
      for (int dy = -3; dy <= 3 && deep; ++dy)
        for (int dx = -3; dx <= 3 && deep; ++dx) deep = Inked(f, x + dx, y + dy);
      if (!deep) continue;
      ++interior;
      interiorInked += Inked(hollow.Pixels(), x, y);
    }
  }
  // Without enough interior pixels the zero below would prove nothing.
  ASSERT_GT(interior, 50);
  EXPECT_EQ(interiorInked, 0);
  // The outline follows the letter.
  EXPECT_GT(CountInked(hollow.Pixels()), 100);
  const TRect a = InkBounds(f), b = InkBounds(hollow.Pixels());
  EXPECT_NEAR(a.Left, b.Left, 1);
  EXPECT_NEAR(a.Right, b.Right, 1);
  EXPECT_NEAR(a.Top, b.Top, 1);
  EXPECT_NEAR(a.Bottom, b.Bottom, 1);
}

TEST(RasterText, OutlineWithFillStrokesAndFills) {
  TextChart chart(200, 120);
  chart.font.SetSize(72);
  chart.font.SetColor(clLime);
  chart.font.OutLine().SetVisible(true);
  chart.font.OutLine().SetColor(clBlack);
  chart.font.OutLine().SetWidth(2);
  chart.Apply();
  chart.canvas.TextOut(10, 5, "H");
  int lime = 0, dark = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      // The exact comparison counts only pixels of pure fill colour; edges blended with the
      // outline or the background drop out.
      lime += chart.At(x, y) == clLime;
      dark += IsDark(chart.At(x, y));
    }
  EXPECT_GT(lime, 200);
  EXPECT_GT(dark, 100);
}

TEST(RasterText, GradientFillsOnlyTheGlyphsAndKeepsTheOuterClip) {
  TextChart chart(200, 120);
  chart.font.SetSize(72);
  chart.font.Gradient().SetVisible(true);
  chart.font.Gradient().SetStartColor(clRed);
  chart.font.Gradient().SetEndColor(clBlue);
  chart.font.Gradient().SetDirection(gdLeftRight);
  chart.Apply();
  // Set before the text, so the clip that TextOut uses for the gradient has to nest inside this
  // one.
  chart.canvas.ClipToRect(TRect{0, 0, 150, 120});
  chart.canvas.TextOut(10, 5, "HH");
  // Coloured by the gradient inside the letters, white elsewhere: no black
  // text and no gradient rectangle.
  int red = 0, blue = 0, black = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      const TColor c = chart.At(x, y);
      // A mix of red and blue has no green, so the green limit drops edge pixels blended with
      // white. Halfway colours, near (128, 0, 128), count as neither red nor blue, and not as dark
      // either, because one channel is still above 90.
      red += GetRValue(c) > 200 && GetGValue(c) < 60;
      blue += GetBValue(c) > 200 && GetGValue(c) < 60;
      black += IsDark(c);
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(black, 0);
  EXPECT_EQ(chart.At(5, 100), clWhite);
  EXPECT_EQ(InkBounds(chart.Pixels()).Right <= 150, true);
  // The text's own clip is gone; the outer one holds.
  chart.SolidFill(clBlack);
  // Filling the whole picture makes the active clip visible as the ink's bounds. A leftover text
  // clip would shrink them, and one removal too many would let the ink reach column 200.
  chart.canvas.FillRect(TRect{0, 0, 200, 120});
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{0, 0, 150, 120}));
}

TEST(RasterText, RotationReducesWholeTurns) {
  // Each angle gets a chart of its own, so state left by one drawing cannot affect the next. The
  // angles 450 and 90 differ by one full turn, 720 and 0 by two.
  auto draw = [](double angle) {
    auto chart = std::make_unique<TextChart>(160, 160);
    chart->Apply();
    chart->canvas.RotatedTextOut(80, 80, "Turn", angle);
    return chart;
  };
  const auto a450 = draw(450), a90 = draw(90), a360 = draw(360), a0 = draw(0), a720 = draw(720);
  EXPECT_TRUE(PicturesMatch("text_450", a90->Pixels(), a450->Pixels(), 0, 0));
  EXPECT_TRUE(PicturesMatch("text_360", a0->Pixels(), a360->Pixels(), 0, 0));
  EXPECT_TRUE(PicturesMatch("text_720", a0->Pixels(), a720->Pixels(), 0, 0));
  // 90 degrees counter-clockwise: the text runs upwards from its origin.
  const TRect up = InkBounds(a90->Pixels());
  EXPECT_GT(up.Bottom - up.Top, up.Right - up.Left);
  // The bottom edge is exclusive, so 81 allows ink on the origin's own row, 80, and none below it.
  EXPECT_LE(up.Bottom, 81);
  const TRect flat = InkBounds(a0->Pixels());
  EXPECT_GT(flat.Right - flat.Left, flat.Bottom - flat.Top);
  // The canvas font is unturned afterwards and the brush clear.
  EXPECT_EQ(a90->canvas.Font().Orientation(), 0);
  EXPECT_EQ(a90->canvas.Brush().Style(), bsClear);
}

TEST(RasterText, RotatedTextKeepsItsShadowAndGradient) {
  TextChart chart(160, 160);
  chart.font.SetSize(40);
  chart.font.Gradient().SetVisible(true);
  chart.font.Gradient().SetStartColor(clRed);
  // With the same colour at both ends, IsRed finds the gradient's ink wherever it falls in the
  // word.
  chart.font.Gradient().SetEndColor(clRed);
  chart.Apply();
  chart.canvas.RotatedTextOut(60, 140, "Up", 90);
  const TRect ink = BoundsWhere(chart.Pixels(), IsRed);
  // The whole turned word is coloured, not only what falls in its
  // unturned box.
  EXPECT_GT(ink.Bottom - ink.Top, 40);
  EXPECT_LT(ink.Top, 100);
}

TEST(RasterText, TextBoundsFollowTheAlignment) {
  TextChart chart;
  chart.Apply();
  // The expected boxes are built from measured sizes, so they hold for whatever font the machine
  // supplies. Centring halves the width in integers: a width of 31 gives 35 to 65, one pixel
  // short. The bottom and baseline flags leave the box's top at 10.
  const int w = chart.canvas.TextWidth("Box"), h = chart.canvas.TextHeight("Box");
  struct Case {
    int align;
    TRect expected;
  } cases[] = {
      {ta_Left, {50, 10, 50 + w, 10 + h}},
      {ta_Right, {50 - w, 10, 50, 10 + h}},
      {ta_Center, {50 - w / 2, 10, 50 + w / 2, 10 + h}},
      {ta_Center | ta_Bottom, {50 - w / 2, 10, 50 + w / 2, 10 + h}},
      {ta_Right | ta_Baseline, {50 - w, 10, 50, 10 + h}},
  };
  for (const Case& c : cases) {
    chart.canvas.SetTextAlign(c.align);
    EXPECT_EQ(chart.canvas.TextBounds(50, 10, "Box"), c.expected) << c.align;
  }
}

TEST(RasterText, TextAtADepthScalesWithTheZoom) {
  // Zoom options are set before Begin, and each call draws on a new chart. "Hg" has both an
  // ascender and a descender, so the ink's height follows the font size closely.
  auto height = [](int zoom, bool zoomText) {
    RasterChart chart;
    chart.options.SetZoom(zoom);
    chart.options.SetZoomText(zoomText);
    chart.Begin(300, 200, true, 0);
    TDezFont font;
    font.SetSize(20);
    chart.canvas.ApplyFont(font);
    chart.canvas.TextOut3D(150, 100, 0, "Hg");
    // Read after the draw: a zoomed height still set here would carry over into later text.
    const int before = chart.canvas.Font().Height();
    const TRect ink = InkBounds(chart.Pixels());
    EXPECT_EQ(before, font.Height());  // the canvas font is back
    return ink.Bottom - ink.Top;
  };
  // At 200 % the ink should be twice as high, give or take 3 pixels for glyph rounding. With text
  // zoom off, the same view must leave the height exactly as it was.
  const int normal = height(100, true);
  EXPECT_NEAR(height(200, true), 2 * normal, 3);
  EXPECT_EQ(height(200, false), normal);
}

// A label written with a clear brush after a solid fill left the device's
// background opaque (as 3D faces and legend symbols do) shows no box.
TEST(RasterText, ClearBrushWritesWithoutABackground) {
  TextChart chart;
  chart.Apply();
  // A black background would make any box painted behind the label count as dark.
  chart.canvas.SetBackgroundColor(clBlack);
  chart.canvas.SetBackgroundMode(cbmOpaque);
  chart.canvas.Brush().SetStyle(bsClear);
  chart.canvas.TextOut(20, 20, "Label");
  const TBitmap& b = chart.Pixels();
  const TRect ink = BoundsWhere(b, IsDark);
  ASSERT_GT(ink.Right, ink.Left);
  int dark = 0;
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x) dark += IsDark(b.Pixel(x, y));
  // Letter strokes cover less than half of their bounding box, while an opaque background would
  // fill nearly all of it.
  EXPECT_LT(dark, (ink.Right - ink.Left) * (ink.Bottom - ink.Top) / 2);
  // The caller's background mode must come through the text unchanged.
  EXPECT_EQ(chart.canvas.GetBackgroundMode(), cbmOpaque);
}

// Outlined text sets the background transparent itself; a clear brush
// before it does not bring the opaque mode back afterwards.
TEST(RasterText, OutlinedTextWithAClearBrushLeavesTheBackgroundTransparent) {
  TextChart chart;
  chart.font.OutLine().SetVisible(true);
  chart.Apply();
  chart.canvas.SetBackgroundMode(cbmOpaque);
  chart.canvas.Brush().SetStyle(bsClear);
  chart.canvas.TextOut(20, 20, "Label");
  EXPECT_EQ(chart.canvas.GetBackgroundMode(), cbmTransparent);
}

}  // namespace
}  // namespace plotvane
