// Raster canvases drawing at once on several threads: each keeps its own
// clips, projection and buffer, so every picture equals the one drawn
// alone.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using plotvane::testing::PicturesMatch;
using rastertest::RasterChart;

// A scene that sets and removes clips (nested), gradients, text and
// solids, in a rotated view.
void DrawScene(RasterChart& chart, int seed) {
  chart.options.SetOrthogonal(false);
  chart.options.SetRotation(330 + seed);
  chart.options.SetElevation(345);
  chart.Begin(160, 120, true, 40);
  TDezCanvas3D& c = chart.canvas;
  for (int round = 0; round < 20; ++round) {
    c.ClipToRect(TRect{5, 5, 150, 110});
    c.FillGradient(TRect{0, 0, 160, 120}, clYellow, clNavy, static_cast<TGradientDirection>(round % 10), 50);
    c.ClipToBox(TRect{30, 30, 120, 100}, 0, 40);
    c.Brush().SetColor(0x3050E0);
    c.Cube(40, 90, 40, 100, 5, 35, true);
    c.RemoveClip();
    TDezShadow shadow;
    shadow.SetColor(clGray);
    shadow.SetSize(4);
    shadow.DrawEllipse(c, TRect{100, 20, 140, 50}, 0);
    TDezFont font;
    font.SetSize(10);
    font.Shadow().SetSize(1);
    c.ApplyFont(font);
    c.RotatedTextOut(20, 100, "threads", 30);
    c.Brush().SetColor(clGreen);
    c.Pie3D(120, 80, 25, 20, 0, 15, 0, 2, true, true, 30, nullptr);
    c.RemoveClip();
  }
}

TEST(RasterThreads, ChartsDrawnAtOnceMatchChartsDrawnAlone) {
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<RasterChart>> alone, together;
  for (int i = 0; i < kThreads; ++i) {
    alone.push_back(std::make_unique<RasterChart>());
    DrawScene(*alone.back(), i);
    together.push_back(std::make_unique<RasterChart>());
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { DrawScene(*together[static_cast<std::size_t>(i)], i); });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    EXPECT_TRUE(PicturesMatch("threads_" + std::to_string(i), alone[k]->Pixels(), together[k]->Pixels(), 0, 0));
  }
}

}  // namespace
}  // namespace plotvane
