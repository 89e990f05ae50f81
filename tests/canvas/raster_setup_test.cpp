// The raster canvas's start and end of a chart, its off-screen buffer and
// the canvas unit's start-up.

#include <gtest/gtest.h>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"

namespace plotvane {
namespace {

using rastertest::RasterChart;

// Follows a canvas from BeginDraw to EndDraw, with and without its own bitmap, and checks the
// canvas unit's process-wide start-up. When buffered, drawing goes to a bitmap whose origin is the
// chart's corner; EndDraw copies it to the destination and marks it current, and repaints can then
// reuse it until something makes it dirty. Unbuffered drawing lands on the destination at once.
// The counting panel shows when a changed setting asks for a repaint. Since the unit's state
// outlives a single test, its test finalizes both first and last.
struct CountingPanel : IRepaintTarget {
  int repaints = 0;
  void Invalidate() override { ++repaints; }
};

TEST(RasterBuffer, BeginDrawDrawsAtTheOriginOfItsOwnBitmap) {
  TBitmap screen(120, 90);
  TDezCanvas3D canvas;
  EXPECT_TRUE(canvas.GetBuffered());
  EXPECT_TRUE(canvas.Dirty());
  EXPECT_EQ(canvas.Bitmap(), nullptr);
  // No bitmap exists until the first BeginDraw, so there is nothing to repaint from and the call
  // reports false.
  EXPECT_FALSE(canvas.RepaintFromBuffer());

  const TRect r = canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{20, 10, 70, 40});
  // The chart is 70 - 20 = 50 wide and 40 - 10 = 30 high. Callers must draw with the returned
  // rectangle, not with the one they passed in, which is kept in Bounds.
  EXPECT_EQ(r, (TRect{0, 0, 50, 30}));
  EXPECT_EQ(canvas.Bounds(), (TRect{20, 10, 70, 40}));
  ASSERT_NE(canvas.Bitmap(), nullptr);
  EXPECT_EQ(canvas.Bitmap()->Width(), 50);
  EXPECT_EQ(canvas.Bitmap()->Height(), 30);
  // Bitmap() hands out a const pointer, so the cast is needed to reach Canvas(); only the
  // addresses are compared.
  EXPECT_EQ(canvas.TargetCanvas(), &const_cast<TBitmap*>(canvas.Bitmap())->Canvas());

  // A second, larger chart reuses and resizes the same bitmap.
  const TBitmap* first = canvas.Bitmap();
  canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{0, 0, 100, 80});
  EXPECT_EQ(canvas.Bitmap(), first);
  EXPECT_EQ(canvas.Bitmap()->Width(), 100);
  EXPECT_EQ(canvas.Bitmap()->Height(), 80);
}

TEST(RasterBuffer, EndDrawCopiesTheBufferOutAndRepaintsFromIt) {
  TBitmap screen(60, 40);
  screen.Fill(clWhite);
  TBitmap window(60, 40);
  window.Fill(clWhite);
  TDezCanvas3D canvas;
  canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{10, 5, 30, 25});
  canvas.ResetToDefaults();
  canvas.Brush().SetColor(clRed);
  canvas.Pen().SetStyle(psClear);
  canvas.FillRect(TRect{0, 0, 20, 20});
  // One differing corner pixel shows the offset of the copy: buffer (0, 0) must arrive at (10, 5),
  // and (19, 19) at (29, 24).
  canvas.SetPixel(0, 0, clBlue);
  // Nothing reaches the destination before the end.
  EXPECT_EQ(screen.Pixel(10, 5), clWhite);
  canvas.EndDraw(&screen.Canvas(), &window.Canvas(), TRect{10, 5, 30, 25});
  EXPECT_EQ(screen.Pixel(10, 5), clBlue);
  EXPECT_EQ(screen.Pixel(29, 24), clRed);
  // The next three probes lie just outside the left, right and bottom edges; right and bottom are
  // exclusive, so column 30 and row 25 stay white.
  EXPECT_EQ(screen.Pixel(9, 5), clWhite);
  EXPECT_EQ(screen.Pixel(30, 24), clWhite);
  EXPECT_EQ(screen.Pixel(29, 25), clWhite);
  EXPECT_FALSE(canvas.Dirty());
  // EndDraw leaves the canvas aimed at its second argument, which is where RepaintFromBuffer then
  // copies.
  EXPECT_EQ(canvas.TargetCanvas(), &window.Canvas());

  // Repaint copies the buffer to the window's origin until invalidated.
  EXPECT_TRUE(canvas.RepaintFromBuffer());
  EXPECT_EQ(window.Pixel(0, 0), clBlue);
  EXPECT_EQ(window.Pixel(19, 19), clRed);
  // The bitmap still holds the picture, but once it is marked out of date a false result tells the
  // caller to draw the chart again.
  canvas.Invalidate();
  EXPECT_FALSE(canvas.RepaintFromBuffer());
}

TEST(RasterBuffer, UnbufferedDrawsStraightOnTheDestination) {
  TBitmap screen(40, 30);
  screen.Fill(clWhite);
  TDezCanvas3D canvas;
  canvas.SetBuffered(false);
  const TRect r = canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{5, 5, 35, 25});
  // Without a buffer the rectangle comes back unshifted, so drawing uses the destination's own
  // coordinates.
  EXPECT_EQ(r, (TRect{5, 5, 35, 25}));
  EXPECT_EQ(canvas.Bitmap(), nullptr);
  canvas.ResetToDefaults();
  canvas.SetPixel(6, 7, clGreen);
  EXPECT_EQ(screen.Pixel(6, 7), clGreen);
  canvas.EndDraw(&screen.Canvas(), &screen.Canvas(), r);
  EXPECT_TRUE(canvas.Dirty());  // only a buffered end makes the buffer current
}

TEST(RasterBuffer, SwitchingTheBufferOffFreesItSafely) {
  TBitmap screen(40, 30);
  TDezCanvas3D canvas;
  canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{0, 0, 40, 30});
  // Switched off between BeginDraw and EndDraw, while the bitmap is still the drawing target.
  canvas.SetBuffered(false);
  EXPECT_EQ(canvas.Bitmap(), nullptr);
  EXPECT_TRUE(canvas.Dirty());
  // Not left drawing on the freed bitmap: drawing now does nothing.
  EXPECT_EQ(canvas.TargetCanvas(), nullptr);
  canvas.Rectangle(0, 0, 10, 10);
  canvas.TextOut(1, 1, "x");
  // With no target there is no pixel to read, so the result is the invalid colour.
  EXPECT_EQ(canvas.GetPixel(1, 1), platform::gdi::ClrInvalid);
  canvas.SetBuffered(true);
  EXPECT_TRUE(canvas.GetBuffered());
}

TEST(RasterBuffer, DeviceStateGoesToTheTargetDevice) {
  RasterChart chart;
  chart.Begin(30, 20, false);
  chart.canvas.SetBackgroundColor(clBtnFace);
  // clBtnFace is a system colour, and the getter returns the RGB value it resolves to, so both
  // sides are compared as RGB.
  EXPECT_EQ(chart.canvas.GetBackgroundColor(), ColorToRGB(clBtnFace));
  chart.canvas.SetBackgroundMode(cbmOpaque);
  EXPECT_EQ(chart.canvas.GetBackgroundMode(), cbmOpaque);
  chart.canvas.SetTextAlign(ta_Center | ta_Bottom);
  EXPECT_EQ(chart.canvas.GetTextAlign(), ta_Center | ta_Bottom);
  EXPECT_EQ(chart.canvas.TargetCanvas()->Handle().GetTextAlign(), unsigned{ta_Center | ta_Bottom});
  chart.canvas.SetPixel(3, 4, clInfoBk);
  EXPECT_EQ(chart.canvas.GetPixel(3, 4), ColorToRGB(clInfoBk));
  EXPECT_FALSE(chart.canvas.RendersFull3D());
  EXPECT_FALSE(chart.canvas.DrawsText3D());
}

TEST(RasterBuffer, MonochromeMarksDirtyAndRepaintsThePanelOnce) {
  CountingPanel panel;
  TView3DOptions options(&panel);
  TBitmap screen(10, 10);
  TDezCanvas3D canvas;
  canvas.BeginDraw(&screen.Canvas(), &options, clWhite, false, TRect{0, 0, 10, 10});
  // The buffered end clears the dirty flag; without it the later Dirty check would pass whatever
  // SetMonochrome did.
  canvas.EndDraw(&screen.Canvas(), &screen.Canvas(), TRect{0, 0, 10, 10});
  ASSERT_FALSE(canvas.Dirty());
  // Setting the value it already has must not repaint; only the real change to true counts once.
  canvas.SetMonochrome(false);
  EXPECT_EQ(panel.repaints, 0);
  canvas.SetMonochrome(true);
  EXPECT_TRUE(canvas.GetMonochrome());
  EXPECT_TRUE(canvas.Dirty());
  EXPECT_EQ(panel.repaints, 1);
  TDezCanvas3D replacement;
  replacement.AssignSettings(canvas);
  EXPECT_TRUE(replacement.GetMonochrome());
}

TEST(RasterBuffer, BeginDrawTakesZoomFontZoomAndOrthogonalFromTheOptions) {
  RasterChart chart;
  chart.options.SetZoom(150);
  chart.options.SetFontZoom(50);
  chart.options.SetZoomText(false);
  chart.Begin(10, 10, true);
  // The zoom becomes a factor, 150 giving 1.5, while the font zoom stays a percentage.
  EXPECT_DOUBLE_EQ(chart.canvas.ZoomFactor(), 1.5);
  EXPECT_DOUBLE_EQ(chart.canvas.FontZoom(), 50);
  EXPECT_FALSE(chart.canvas.ZoomText());
  EXPECT_TRUE(chart.canvas.IsOrthogonal());
  EXPECT_TRUE(chart.canvas.Is3D());
  // A 2D chart has no zoom and no orthogonal projection.
  chart.Begin(10, 10, false);
  EXPECT_DOUBLE_EQ(chart.canvas.ZoomFactor(), 1.0);
  EXPECT_FALSE(chart.canvas.IsOrthogonal());
  EXPECT_FALSE(chart.canvas.Is3D());
}

TEST(RasterBuffer, EmptyAndOversizedCharts) {
  TBitmap screen(20, 20);
  TDezCanvas3D canvas;
  // Nothing to draw on, and nothing fails.
  for (const TRect& r : {TRect{5, 5, 5, 5}, TRect{10, 10, 0, 0}}) {
    // The second rectangle runs backwards, from 10 to 0, and must also give an empty result
    // instead of a negative size.
    EXPECT_EQ(canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, true, r), (TRect{0, 0, 0, 0}));
    canvas.ResetToDefaults();
    canvas.FillGradient(TRect{0, 0, 10, 10}, clRed, clBlue, gdFromCenter, 50);
    canvas.Cube(0, 10, 0, 10, 0, 10, true);
    canvas.TextOut(0, 0, "empty");
    canvas.EndDraw(&screen.Canvas(), &screen.Canvas(), r);
  }
  // Too large a picture is a clear error, and the canvas stays usable.
  EXPECT_THROW(canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{0, 0, 40000, 40000}),
               EOutOfResources);
  // The same canvas object is used after the exception, so the failed BeginDraw, asked for 1.6
  // billion pixels, must not block a later chart of normal size.
  EXPECT_EQ(canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{0, 0, 20, 20}), (TRect{0, 0, 20, 20}));
  canvas.SetPixel(1, 1, clRed);
  EXPECT_EQ(canvas.GetPixel(1, 1), clRed);
}

TEST(CanvasUnit, StartUpOnceAndShutdown) {
  // Initializing runs only once, so if an earlier test had already done it, the size and font name
  // given below would be ignored.
  DezCanvasFinalize();  // whatever ran before in this process
  EXPECT_FALSE(DezCanvasInitialized());
  EXPECT_FALSE(CanvasHasDCBrushColor());
  DezCanvasInitialize("11", "Liberation Serif");
  DezCanvasInitialize("9", "Arial");  // runs once: no effect
  EXPECT_TRUE(DezCanvasInitialized());
  EXPECT_TRUE(CanvasPlatformFlag());
  EXPECT_TRUE(CanvasBlendFunctionAvailable());
  EXPECT_TRUE(CanvasHasDCBrushColor());
  EXPECT_EQ(LargestDrawingCoordinate(CanvasPlatformFlag()), 0x3FFFFFF);
  EXPECT_EQ(LargestDrawingCoordinate(false), 0x7FFF);
  // The size and name passed in are expected to hold only where the system language is not
  // Japanese.
  if (SystemPrimaryLanguage() != LANG_JAPANESE) {
    EXPECT_EQ(DefaultFontSize(), 11);
    EXPECT_EQ(DefaultFontName(), "Liberation Serif");
    TDezFont font;
    EXPECT_EQ(font.Size(), 11);
  }
  DezCanvasFinalize();
  // A second shutdown in a row must do no harm.
  DezCanvasFinalize();
  EXPECT_FALSE(DezCanvasInitialized());
  EXPECT_FALSE(CanvasHasDCBrushColor());
  EXPECT_EQ(DefaultFontName(), "");
  // The platform flag stays: the engine's coordinate range never shrinks.
  EXPECT_TRUE(CanvasPlatformFlag());
  // Shutting down allows a new start. Arial now comes from the call without arguments, not from
  // the ignored second call above, whose name was never stored.
  DezCanvasInitialize();
  if (SystemPrimaryLanguage() != LANG_JAPANESE) {
    EXPECT_EQ(DefaultFontName(), "Arial");
  }
  EXPECT_TRUE(CanvasHasDCBrushColor());
  // Leaves the unit shut down, so tests that run later in the process do not inherit its fonts.
  DezCanvasFinalize();
}

}  // namespace
}  // namespace plotvane
