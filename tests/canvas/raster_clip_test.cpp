// Clipping on the raster canvas: clip levels kept per canvas, nested clips
// unwinding in order, and the projected box.

#include <gtest/gtest.h>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"

namespace plotvane {
namespace {

using rastertest::Inked;
using rastertest::InkBounds;
using rastertest::RasterChart;

// Fills the whole picture black through whatever clip is in force.
void FillAll(RasterChart& chart) {
  chart.SolidFill(clBlack);
  chart.canvas.FillRect(TRect{0, 0, chart.Pixels().Width(), chart.Pixels().Height()});
}

void Whiten(RasterChart& chart) {
  chart.SolidFill(clWhite);
  chart.canvas.FillRect(TRect{0, 0, chart.Pixels().Width(), chart.Pixels().Height()});
}

TEST(RasterClip, ClipToRectAndRemoveClip) {
  RasterChart chart;
  chart.Begin(60, 40, false);
  chart.canvas.ClipToRect(TRect{10, 5, 30, 25});
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{10, 5, 30, 25}));
  chart.canvas.RemoveClip();
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{0, 0, 60, 40}));
}

TEST(RasterClip, ClipsNestAndEachRemoveClipUndoesOne) {
  RasterChart chart;
  chart.Begin(60, 40, false);
  chart.canvas.ClipToRect(TRect{0, 0, 40, 40});
  chart.canvas.ClipToRect(TRect{20, 0, 60, 20});
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{20, 0, 40, 20}));
  // One RemoveClip leaves the first clip in force.
  chart.canvas.RemoveClip();
  Whiten(chart);
  chart.canvas.RemoveClip();
  chart.canvas.ClipToRect(TRect{0, 0, 40, 40});
  chart.canvas.ClipToRect(TRect{20, 0, 60, 20});
  chart.canvas.RemoveClip();
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{0, 0, 40, 40}));
  chart.canvas.RemoveClip();
  chart.canvas.RemoveClip();  // one too many: no clip, no harm
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{0, 0, 60, 40}));
}

TEST(RasterClip, SmoothEllipseShadowInsideAClipRestoresTheOuterClip) {
  RasterChart chart;
  chart.Begin(100, 80, false);
  chart.canvas.ClipToRect(TRect{0, 0, 50, 80});
  TDezShadow shadow;
  shadow.SetColor(clGray);
  shadow.SetSize(6);
  shadow.DrawEllipse(chart.canvas, TRect{20, 20, 70, 60}, 0);
  // The shadow (offset by 6) was cut by the outer clip.
  EXPECT_NE(chart.At(40, 46), clWhite);
  EXPECT_EQ(chart.At(60, 46), clWhite);
  // Its own elliptic and rectangular clips are gone; the outer one holds.
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{0, 0, 50, 80}));
}

TEST(RasterClip, ClipToBoxIn2DLeavesTheFrameOut) {
  RasterChart chart;
  chart.Begin(60, 60, false);
  chart.canvas.ClipToBox(TRect{10, 10, 50, 50}, 0, 30);
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{11, 11, 50, 49}));
  chart.canvas.RemoveClip();
}

TEST(RasterClip, ClipToBoxIn3DIsTheProjectedBoxsOutline) {
  RasterChart chart;
  // Orthogonal 45 with the projection centred so that depth 0 stays put.
  chart.Begin(160, 140, true, 0);
  chart.canvas.ClipToBox(TRect{50, 50, 100, 100}, 0, 20);
  FillAll(chart);
  const TBitmap& p = chart.Pixels();
  EXPECT_TRUE(Inked(p, 60, 90));    // front face
  EXPECT_TRUE(Inked(p, 115, 40));   // back face, up and to the right
  EXPECT_TRUE(Inked(p, 103, 95));   // right side
  EXPECT_FALSE(Inked(p, 53, 36));   // cut off above the front's top-left corner
  EXPECT_FALSE(Inked(p, 110, 110)); // cut off below the back's bottom-right corner
  EXPECT_FALSE(Inked(p, 45, 60));
  EXPECT_FALSE(Inked(p, 125, 60));
  EXPECT_EQ(InkBounds(p), (TRect{50, 30, 120, 100}));
  chart.canvas.RemoveClip();
}

TEST(RasterClip, ClipStateBelongsToEachCanvas) {
  RasterChart a, b;
  a.Begin(40, 40, false);
  b.Begin(40, 40, false);
  a.canvas.ClipToRect(TRect{0, 0, 10, 10});
  b.canvas.ClipToRect(TRect{30, 30, 40, 40});
  b.canvas.RemoveClip();
  FillAll(a);
  FillAll(b);
  EXPECT_EQ(InkBounds(a.Pixels()), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(InkBounds(b.Pixels()), (TRect{0, 0, 40, 40}));
}

TEST(RasterClip, ANewChartStartsUnclipped) {
  RasterChart chart;
  chart.Begin(40, 40, false);
  chart.canvas.ClipToRect(TRect{0, 0, 5, 5});
  chart.canvas.ClipToRect(TRect{0, 0, 3, 3});
  // The chart is abandoned without removing its clips.
  chart.Begin(40, 40, false);
  FillAll(chart);
  EXPECT_EQ(InkBounds(chart.Pixels()), (TRect{0, 0, 40, 40}));
  // And the end of a chart lifts its clips from an unbuffered target.
  TBitmap window(20, 20);
  window.Fill(clWhite);
  TDezCanvas3D direct;
  direct.SetBuffered(false);
  direct.BeginDraw(&window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 20, 20});
  direct.ClipToRect(TRect{0, 0, 2, 2});
  direct.EndDraw(&window.Canvas(), &window.Canvas(), TRect{0, 0, 20, 20});
  window.Canvas().Brush().SetColor(clBlack);
  window.Canvas().FillRect(TRect{0, 0, 20, 20});
  EXPECT_EQ(window.Pixel(19, 19), clBlack);
}

}  // namespace
}  // namespace plotvane
