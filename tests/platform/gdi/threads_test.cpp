// Many device contexts drawing at once, one per thread, give the same
// pictures as drawing one after another.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

// A scene touching every shared service: fonts (Latin, CJK, rotated),
// paths, clips, hatches, blends.
TBitmap DrawScene(int variant) {
  TBitmap b(160, 120);
  TCanvas& c = b.Canvas();
  c.Pen().SetColor(static_cast<TColor>(variant * 0x102030));
  c.Brush().SetColor(clAqua);
  c.Rectangle(5, 5, 60, 40);
  c.Brush().SetStyle(bsDiagCross);
  c.Ellipse(50, 20, 150, 90);
  c.Brush().SetStyle(bsSolid);
  c.Font().SetName(variant % 2 ? "宋体" : "Arial");
  c.Font().SetSize(9 + variant % 5);
  c.Font().SetOrientation((variant * 150) % 3600);
  c.Brush().SetStyle(bsClear);
  c.TextOut(40, 80, "Plotvane 统计图组件");
  auto& dc = c.Handle();
  dc.BeginPath();
  dc.Pie(10, 50, 70, 110, 70, 80, 40, 50);
  dc.EndPath();
  dc.SelectClipPath(platform::gdi::RegionCombine::Copy);
  dc.FillSolidRect(TRect{0, 0, 160, 120}, clFuchsia);
  dc.SelectClipRgn(nullptr);
  TBitmap red(20, 20);
  red.Fill(clRed);
  dc.AlphaBlend(TRect{120, 10, 140, 30}, red, TRect{0, 0, 20, 20}, 100);
  return b;
}

TEST(Threads, ConcurrentDrawingMatchesSequentialDrawing) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 6;
  std::vector<TBitmap> expected(kThreads);
  for (int i = 0; i < kThreads; ++i) expected[i] = DrawScene(i);

  std::vector<TBitmap> actual(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&actual, i] {
      for (int r = 0; r < kRounds; ++r) actual[i] = DrawScene(i);
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_TRUE(testing::PicturesMatch("threads_" + std::to_string(i), expected[i], actual[i], 0, 0));
  }
}

}  // namespace
}  // namespace plotvane
