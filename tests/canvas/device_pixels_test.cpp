// The contract's own operations on real pixels: a canvas attached to the
// canvas of a bitmap selects pens, brushes, clips and blends there, and the
// bitmap's canvas draws with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

using testing::TRecordingCanvas;

// Exposes the clip undo of the contract on a device.
struct DeviceCanvas : TRecordingCanvas {
  explicit DeviceCanvas(TBitmap& bitmap) {
    bitmap.Fill(clWhite);
    AttachCanvas(&bitmap.Canvas());
    BeginDraw(nullptr, nullptr, clWhite, false, TRect{0, 0, bitmap.Width(), bitmap.Height()});
  }
  void ClipRect(const TRect& r) { ApplyClipRegion(platform::gdi::Region::FromRect(r)); }
  void Unclip() { RestoreCanvasClip(); }
};

// Darkest channel of a pixel: 255 is untouched white, 0 full ink.
int Ink(const TBitmap& b, int x, int y) {
  const TColor c = b.Pixel(x, y);
  return std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
}
bool Inked(const TBitmap& b, int x, int y) { return Ink(b, x, y) < 128; }

TEST(DevicePens, HiddenChartPenDrawsNothing) {
  TBitmap bitmap(40, 20);
  DeviceCanvas canvas(bitmap);
  TChartPen wide;
  wide.SetWidth(3);
  canvas.ApplyPen(wide);
  canvas.ApplyPen(TChartHiddenPen());
  TCanvas& c = bitmap.Canvas();
  c.MoveTo(2, 10);
  c.LineTo(38, 10);
  c.Brush().SetStyle(bsClear);
  c.Rectangle(5, 2, 30, 18);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(bitmap.Pixel(x, y), clWhite) << x << "," << y;
}

TEST(DevicePens, FlatEndsStopAtTheEndPointsRoundEndsOvershoot) {
  TBitmap flatBitmap(60, 20), roundBitmap(60, 20);
  for (TPenEndStyle style : {esFlat, esRound}) {
    TBitmap& bitmap = style == esFlat ? flatBitmap : roundBitmap;
    DeviceCanvas canvas(bitmap);
    TChartPen pen;
    pen.SetWidth(3);
    pen.SetEndStyle(style);
    canvas.ApplyPenColor(pen, clBlack);
    bitmap.Canvas().MoveTo(20, 10);
    bitmap.Canvas().LineTo(40, 10);
  }
  // Both cover the line's own length and its width.
  for (TBitmap* b : {&flatBitmap, &roundBitmap}) {
    EXPECT_TRUE(Inked(*b, 21, 10));
    EXPECT_TRUE(Inked(*b, 38, 10));
    EXPECT_TRUE(Inked(*b, 30, 9));
    EXPECT_TRUE(Inked(*b, 30, 11));
    EXPECT_FALSE(Inked(*b, 30, 13));
  }
  // Only round ends reach before the start and beyond the end.
  EXPECT_FALSE(Inked(flatBitmap, 18, 10));
  EXPECT_FALSE(Inked(flatBitmap, 41, 10));
  EXPECT_TRUE(Inked(roundBitmap, 19, 10));
  EXPECT_TRUE(Inked(roundBitmap, 40, 10));
}

TEST(DevicePens, SmallDotsPeriods) {
  struct Case {
    int space;
    int period;
  } cases[] = {{0, 2}, {2, 3}, {4, 5}};
  for (const auto& c : cases) {
    TBitmap bitmap(80, 10);
    DeviceCanvas canvas(bitmap);
    TChartPen pen;
    pen.SetSmallDots(true);
    pen.SetSmallSpace(c.space);
    canvas.ApplyPenColor(pen, clBlack);
    bitmap.Canvas().MoveTo(10, 5);
    bitmap.Canvas().LineTo(70, 5);
    // Each dot is one full pixel, Period pixels from the next.
    std::vector<int> dots;
    for (int x = 0; x < 80; ++x) {
      if (Inked(bitmap, x, 5)) {
        dots.push_back(x);
      } else {
        EXPECT_EQ(Ink(bitmap, x, 5), 255) << c.space << " x " << x;
      }
    }
    ASSERT_GE(dots.size(), 10u) << c.space;
    for (std::size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i] - dots[i - 1], c.period) << c.space;
    EXPECT_FALSE(Inked(bitmap, 40, 4)) << c.space;
    EXPECT_FALSE(Inked(bitmap, 40, 6)) << c.space;
  }
}

TEST(DevicePens, MonochromeRedPenDrawsBlackAndRedBrushFillsWhite) {
  TBitmap bitmap(30, 30);
  bitmap.Fill(clGray);
  TRecordingCanvas canvas;
  canvas.AttachCanvas(&bitmap.Canvas());
  canvas.SetMonochrome(true);
  TChartPen pen;
  pen.SetColor(clRed);
  canvas.ApplyPen(pen);
  TChartBrush brush;
  canvas.ApplyBrush(brush, clRed);
  bitmap.Canvas().Rectangle(5, 5, 25, 25);
  EXPECT_EQ(bitmap.Pixel(5, 15), clBlack);
  EXPECT_EQ(bitmap.Pixel(15, 15), clWhite);
  EXPECT_EQ(bitmap.Pixel(2, 2), clGray);
}

TEST(DevicePens, WidePenInAColour) {
  TBitmap bitmap(30, 30);
  DeviceCanvas canvas(bitmap);
  TChartPen pen;
  pen.SetWidth(4);
  canvas.ApplyPenColor(pen, clBlue);
  bitmap.Canvas().MoveTo(5, 15);
  bitmap.Canvas().LineTo(25, 15);
  EXPECT_EQ(bitmap.Pixel(15, 15), clBlue);
  EXPECT_EQ(bitmap.Pixel(15, 14), clBlue);
}

TEST(DeviceBrushes, ImageFillsAsAPattern) {
  TBitmap bitmap(8, 8);
  DeviceCanvas canvas(bitmap);
  TChartBrush brush;
  auto tile = std::make_unique<TBitmap>(2, 1);
  tile->SetPixel(0, 0, clRed);
  tile->SetPixel(1, 0, clBlue);
  brush.Image().SetGraphic(std::move(tile));
  canvas.ApplyBrushColor(brush, clBlack, clWhite);
  bitmap.Canvas().FillRect(TRect{0, 0, 8, 8});
  EXPECT_EQ(bitmap.Pixel(0, 0), clRed);
  EXPECT_EQ(bitmap.Pixel(1, 0), clBlue);
  EXPECT_EQ(bitmap.Pixel(6, 5), clRed);
  EXPECT_EQ(bitmap.Pixel(7, 7), clBlue);
  // Back to a plain brush: the pattern is gone.
  TChartBrush plain;
  canvas.ApplyBrush(plain, clLime);
  bitmap.Canvas().FillRect(TRect{0, 0, 8, 8});
  EXPECT_EQ(bitmap.Pixel(1, 0), clLime);
}

TEST(DeviceClips, NestedClipsUnwindInOrder) {
  TBitmap bitmap(40, 40);
  DeviceCanvas canvas(bitmap);
  canvas.ClipRect(TRect{0, 0, 20, 40});
  canvas.ClipRect(TRect{0, 0, 40, 10});
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect(TRect{0, 0, 40, 40});
  EXPECT_EQ(bitmap.Pixel(5, 5), clRed);
  EXPECT_EQ(bitmap.Pixel(5, 15), clWhite);
  EXPECT_EQ(bitmap.Pixel(25, 5), clWhite);
  canvas.Unclip();  // back to the first clip
  bitmap.Canvas().Brush().SetColor(clBlue);
  bitmap.Canvas().FillRect(TRect{0, 0, 40, 40});
  EXPECT_EQ(bitmap.Pixel(5, 15), clBlue);
  EXPECT_EQ(bitmap.Pixel(25, 15), clWhite);
  canvas.Unclip();  // no clip
  bitmap.Canvas().Brush().SetColor(clLime);
  bitmap.Canvas().FillRect(TRect{0, 0, 40, 40});
  EXPECT_EQ(bitmap.Pixel(35, 35), clLime);
}

TEST(DeviceClips, BaseShapesAndExclusiveEllipse) {
  TBitmap bitmap(40, 40);
  DeviceCanvas canvas(bitmap);
  // An exclusive ellipse cuts a hole into the whole surface.
  canvas.TDezCanvas::ClipToEllipse(TRect{10, 10, 30, 30}, true);
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect(TRect{0, 0, 40, 40});
  EXPECT_EQ(bitmap.Pixel(20, 20), clWhite);
  EXPECT_EQ(bitmap.Pixel(2, 2), clRed);
  canvas.Unclip();

  bitmap.Fill(clWhite);
  const TPoint triangle[3] = {{0, 0}, {39, 0}, {0, 39}};
  canvas.TDezCanvas::ClipToPolygon(triangle, 3);
  bitmap.Canvas().FillRect(TRect{0, 0, 40, 40});
  EXPECT_EQ(bitmap.Pixel(5, 5), clRed);
  EXPECT_EQ(bitmap.Pixel(35, 35), clWhite);
  canvas.Unclip();

  bitmap.Fill(clWhite);
  canvas.TDezCanvas::ClipToRoundRect(TRect{0, 0, 40, 40}, 20);
  bitmap.Canvas().FillRect(TRect{0, 0, 40, 40});
  EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
  EXPECT_EQ(bitmap.Pixel(20, 20), clRed);
  canvas.Unclip();
}

// A polygon clip asked for again (each series of a chart asks for the same
// box) is the polygon within the clip in force at that time: under a
// rectangle, alone, and so again; a polygon reaching far past the surface
// keeps the part on it.
TEST(DeviceClips, APolygonAskedAgainTakesTheClipInForce) {
  TBitmap bitmap(40, 40);
  DeviceCanvas canvas(bitmap);
  namespace gdi = platform::gdi;
  gdi::DeviceContext& dc = bitmap.Canvas().Handle();
  const TPoint strip[4] = {{-5000, 5030}, {5030, -5000}, {5050, -5000}, {-5000, 5050}};
  const gdi::Region surface = gdi::Region::FromRect(TRect{0, 0, 40, 40});
  const gdi::Region whole = gdi::Region::Combine(gdi::Region::FromPolygon(strip, 4), surface, gdi::RegionCombine::And);
  const gdi::Region left = gdi::Region::FromRect(TRect{0, 0, 12, 40});
  const auto clipNow = [&] {
    gdi::Region r;
    EXPECT_TRUE(dc.GetClipRgn(r));
    return r;
  };
  for (int round = 0; round < 2; ++round) {
    dc.SelectClipRgn(&left);
    canvas.TDezCanvas::ClipToPolygon(strip, 4);
    EXPECT_EQ(clipNow(), gdi::Region::Combine(whole, left, gdi::RegionCombine::And));
    canvas.Unclip();
    EXPECT_EQ(clipNow(), left);
    dc.SelectClipRgn(nullptr);
    canvas.TDezCanvas::ClipToPolygon(strip, 4);
    EXPECT_EQ(clipNow(), whole);
    canvas.Unclip();
  }
  EXPECT_FALSE(whole.Empty());
  EXPECT_NE(whole, surface);
  EXPECT_NE(whole, gdi::Region::Combine(whole, left, gdi::RegionCombine::And));
}

TEST(DeviceBlend, CapturedBackgroundIsMixedBack) {
  TBitmap bitmap(20, 20);
  DeviceCanvas canvas(bitmap);
  bitmap.Fill(clRed);
  auto blend = canvas.BeginBlend(TRect{5, 5, 15, 15}, 50);
  ASSERT_NE(blend, nullptr);
  EXPECT_TRUE(blend->HasArea());
  EXPECT_EQ(blend->Area(), (TRect{5, 5, 15, 15}));
  bitmap.Canvas().Brush().SetColor(clBlue);
  bitmap.Canvas().FillRect(TRect{0, 0, 20, 20});
  canvas.EndBlend(std::move(blend));
  const TColor mixed = bitmap.Pixel(10, 10);
  EXPECT_NEAR(GetRValue(mixed), 128, 2);
  EXPECT_NEAR(GetBValue(mixed), 127, 2);
  EXPECT_EQ(bitmap.Pixel(2, 2), clBlue);  // outside the area: untouched
}

// A translucent shape over its translucent shadow: the shadow's blend is
// begun and ended inside the shape's, and the shape must still end with its
// own 50 %, not with the shadow's 80 %.
TEST(DeviceBlend, NestedBlendsEachEndWithTheirOwnTransparency) {
  TBitmap bitmap(40, 40);
  DeviceCanvas canvas(bitmap);
  bitmap.Fill(clWhite);
  auto shape = canvas.BeginBlend(TRect{0, 0, 30, 30}, 50);
  auto shadow = canvas.BeginBlend(TRect{10, 10, 40, 40}, 80);
  EXPECT_EQ(canvas.Transparency(), 80);  // the blend begun last
  bitmap.Canvas().Brush().SetColor(clBlack);
  bitmap.Canvas().FillRect(TRect{10, 10, 40, 40});
  canvas.EndBlend(std::move(shadow));
  bitmap.Canvas().Brush().SetColor(clBlue);
  bitmap.Canvas().FillRect(TRect{0, 0, 30, 30});
  canvas.EndBlend(std::move(shape));
  // Shape only: half white, half blue.
  const TColor shapeOnly = bitmap.Pixel(5, 5);
  EXPECT_NEAR(GetRValue(shapeOnly), 128, 2);
  EXPECT_NEAR(GetGValue(shapeOnly), 128, 2);
  EXPECT_EQ(GetBValue(shapeOnly), 255);
  // Shadow only: 80 % white over black.
  EXPECT_NEAR(GetRValue(bitmap.Pixel(35, 35)), 204, 2);
  // Shape over shadow: the shape's background was taken before the shadow,
  // so the same half white, half blue.
  const TColor both = bitmap.Pixel(20, 20);
  EXPECT_NEAR(GetRValue(both), 128, 2);
  EXPECT_EQ(GetBValue(both), 255);
}

TEST(DeviceBlend, AreaIsKeptOnTheSurface) {
  TBitmap bitmap(20, 20);
  DeviceCanvas canvas(bitmap);
  TDezBlend left(canvas, TRect{-30, -30, -10, -10});
  EXPECT_TRUE(left.HasArea());
  EXPECT_EQ(left.Area(), (TRect{0, 0, 1, 1}));
  TDezBlend beyond(canvas, TRect{10, 10, 500, 500});
  EXPECT_EQ(beyond.Area(), (TRect{10, 10, 20, 20}));
  TDezBlend reversed(canvas, TRect{15, 15, 5, 5});
  EXPECT_EQ(reversed.Area(), (TRect{5, 5, 15, 15}));
  // A canvas with no surface captures nothing.
  TRecordingCanvas detached;
  TDezBlend none(detached, TRect{0, 0, 5, 5});
  EXPECT_FALSE(none.HasArea());
  none.BlendBack(50);
}

TEST(DeviceText, ExtentAddsShadowAndSpacing) {
  TBitmap bitmap(10, 10);
  TRecordingCanvas canvas;  // fixed metrics are overridden here by the base
  canvas.AttachCanvas(&bitmap.Canvas());
  TDezFont font;
  canvas.ApplyFont(font);
  const int w = canvas.TDezCanvas::TextWidth("Hello");
  const int h = canvas.TDezCanvas::TextHeight("Hello");
  EXPECT_GT(w, 10);
  EXPECT_GT(h, 5);
  font.Shadow().SetHorizSize(-3);
  font.Shadow().SetVertSize(2);
  EXPECT_EQ(canvas.TDezCanvas::TextWidth("Hello"), w + 3);
  EXPECT_EQ(canvas.TDezCanvas::TextHeight("Hello"), h + 2);
  font.SetInterCharSize(2);
  canvas.ApplyFont(font);
  EXPECT_EQ(canvas.GetHandle()->TextCharacterExtra(), 2);
  EXPECT_GT(canvas.TDezCanvas::TextWidth("Hello"), w + 3);
}

}  // namespace
}  // namespace plotvane
