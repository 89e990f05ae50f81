// Text drawn on many threads at once: every face style, turned text, CJK
// and Latin, shadows, outline and gradient text. Each picture must equal
// the one drawn alone. PV_TEXT_STRESS_PICTURES sets how many pictures each
// thread draws (scripts/text-stress.sh runs it long and often).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using rastertest::RasterChart;

constexpr int kVariants = 16;

TBitmap DrawTextPicture(int variant) {
  static const char* const kFaces[] = {"Arial", "宋体", "Times New Roman", "Courier New", "Tahoma", "SimHei"};
  static const char* const kTexts[] = {"Plotvane 统计图组件", "Sales 2024: 1,234.56", "季度 Q3 ÄÖÜ ß", "Axis",
                                       "收入/支出 (万元)"};
  static const int kAngles[] = {0, 90, 30, 45, 270, 315, 15, 180};
  RasterChart chart;
  chart.Begin(240, 180, false);
  TDezCanvas3D& c = chart.canvas;
  for (int k = 0; k < 14; ++k) {
    // Everything drawn depends on m alone, so a variant gives the same picture again unless
    // drawing keeps state between calls. Variants start 7 apart and span 14 values, so neighbours
    // share half their texts. With variant 1 and k = 2, m is 9: Courier New, size 16, bold,
    // outline with gradient, angle 90.
    const int m = variant * 7 + k;
    TDezFont font;
    font.SetName(kFaces[m % 6]);
    font.SetSize(7 + m % 13);
    font.SetColor(static_cast<TColor>((m * 0x3A5F17) & 0x7F7F7F));
    TFontStyles style;
    if (m & 1) style.Include(fsBold);
    if (m & 2) style.Include(fsItalic);
    if (m % 5 == 0) style.Include(fsUnderline);
    if (m % 7 == 0) style.Include(fsStrikeOut);
    font.SetStyle(style);
    // The string drawn below is picked by m % 5 as well, so effect and string go together: a
    // shadow, case 3, falls only on "Axis", and the underlined texts are the ones without an
    // effect.
    switch (m % 5) {
      case 1:
        font.OutLine().SetVisible(true);
        font.OutLine().SetColor(clNavy);
        break;
      case 2:
        font.Gradient().SetVisible(true);
        font.Gradient().SetStartColor(clRed);
        font.Gradient().SetEndColor(clBlue);
        font.Gradient().SetDirection(static_cast<TGradientDirection>(m % 4));
        break;
      case 3:
        font.Shadow().SetColor(clGray);
        font.Shadow().SetSize(2);
        font.Shadow().SetTransparency(m % 2 ? 50 : 0);
        break;
      case 4:
        font.OutLine().SetVisible(true);
        font.Gradient().SetVisible(true);
        font.Gradient().SetOutline(m % 3 == 0);
        break;
      default: break;
    }
    c.ApplyFont(font);
    c.RotatedTextOut(20 + (m * 37) % 180, 20 + (m * 53) % 140, kTexts[m % 5], kAngles[m % 8]);
  }
  return chart.Pixels();
}

int PicturesPerThread() {
  if (const char* env = std::getenv("PV_TEXT_STRESS_PICTURES")) {
    // atoi gives 0 for text that is not a number, so such a setting, zero or a negative count
    // falls through to 48, three rounds of the 16 variants.
    const int n = std::atoi(env);
    if (n > 0) return n;
  }
  return 48;
}

TEST(TextStress, EightThreadsDrawTheSamePicturesAsOne) {
  constexpr int kThreads = 8;
  std::vector<TBitmap> alone;
  for (int v = 0; v < kVariants; ++v) alone.push_back(DrawTextPicture(v));

  const int perThread = PicturesPerThread();
  std::atomic<long long> drawn{0}, differing{0};
  std::atomic<int> firstBad{-1};
  // One slot per thread, sized before any thread starts, lets a thread store its picture without a
  // lock; the slots are read after the joins.
  std::vector<TBitmap> badPicture(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) {
        // The factor 5 has no divisor in common with 16, so the eight threads start on eight
        // different variants: 0, 5, 10, 15, 4, 9, 14, 3.
        const int v = (t * 5 + i) % kVariants;
        TBitmap b = DrawTextPicture(v);
        ++drawn;
        const auto d = testing::ComparePictures(alone[static_cast<std::size_t>(v)], b, 0);
        if (!d.SameSize || d.DifferingPixels > 0) {
          ++differing;
          // A failed exchange overwrites none with the value found, so it is set afresh for each
          // try. The one thread that replaces -1 keeps its picture, which makes firstBad and the
          // single filled slot describe the same picture.
          int none = -1;
          if (firstBad.compare_exchange_strong(none, v)) badPicture[static_cast<std::size_t>(t)] = std::move(b);
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  std::cout << "text stress: " << drawn.load() << " pictures on " << kThreads << " threads, " << differing.load()
            << " differing\n";
  EXPECT_EQ(drawn.load(), static_cast<long long>(perThread) * kThreads);
  EXPECT_EQ(differing.load(), 0);
  if (firstBad.load() >= 0) {
    for (const TBitmap& b : badPicture) {
      if (!b.Empty()) {
        EXPECT_TRUE(testing::PicturesMatch("text_stress", alone[static_cast<std::size_t>(firstBad.load())], b, 0, 0));
        break;
      }
    }
  }
}

}  // namespace
}  // namespace plotvane
