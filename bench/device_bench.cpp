// Device layer: the primitives and text the chart engine draws most.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace {

using namespace plotvane;
namespace gdi = plotvane::platform::gdi;

// Times single drawing and text calls of the device context on a 640 x 480 bitmap, plus saving a
// bitmap to bytes. Each drawing benchmark makes its own Surface, so a pen, brush, font or raster
// mode selected in one does not reach the next. Selections are made before the timed loop, except
// for the clip region, whose building and selecting are part of what is measured. The bitmap is
// not cleared between passes, so later passes draw over earlier ones.
struct Surface {
  TBitmap bitmap{640, 480};
  // Bound to the canvas of bitmap, so it must stay declared after it: members are initialised in
  // declaration order.
  gdi::DeviceContext& dc = bitmap.Canvas().Handle();
  Surface() {
    gdi::LogBrush b;
    b.Color = clAqua;
    dc.SelectBrush(b);
  }
};

void BM_FillSolidRect(benchmark::State& state) {
  Surface s;
  for (auto _ : state) s.dc.FillSolidRect(TRect{0, 0, 640, 480}, clWhite);
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillSolidRect);

void BM_AxisLines(benchmark::State& state) {
  Surface s;
  int i = 0;
  for (auto _ : state) {
    s.dc.MoveTo(10, 10 + i % 400);
    s.dc.LineTo(600, 10 + i % 400);
    ++i;
  }
}
BENCHMARK(BM_AxisLines);

void BM_SlantedLines(benchmark::State& state) {
  Surface s;
  int i = 0;
  for (auto _ : state) {
    s.dc.MoveTo(10, 10 + i % 400);
    // The end point moves up while the start moves down, so the slope changes with i: falling from
    // 10 to 400 at i = 0, level at 205 when i = 195, rising after that.
    s.dc.LineTo(600, 400 - i % 300);
    ++i;
  }
}
BENCHMARK(BM_SlantedLines);

void BM_DottedLines(benchmark::State& state) {
  Surface s;
  gdi::ExtPen p;
  p.Style = state.range(0) ? gdi::PenLineStyle::Alternate : gdi::PenLineStyle::Dot;
  s.dc.SelectPen(p);
  for (auto _ : state) {
    s.dc.MoveTo(10, 100);
    s.dc.LineTo(600, 100);
  }
}
BENCHMARK(BM_DottedLines)->Arg(0)->Arg(1);

void BM_Rectangles(benchmark::State& state) {
  Surface s;
  int i = 0;
  for (auto _ : state) {
    const int x = i % 500;
    s.dc.Rectangle(x, 50, x + 40, 400);
    ++i;
  }
}
BENCHMARK(BM_Rectangles);

void BM_HatchedRectangles(benchmark::State& state) {
  Surface s;
  gdi::LogBrush b;
  b.Kind = gdi::BrushKind::Hatched;
  b.Hatch = gdi::HatchStyle::DiagCross;
  b.Color = clNavy;
  s.dc.SelectBrush(b);
  for (auto _ : state) s.dc.Rectangle(20, 20, 300, 300);
}
BENCHMARK(BM_HatchedRectangles);

void BM_Ellipses(benchmark::State& state) {
  Surface s;
  for (auto _ : state) s.dc.Ellipse(100, 100, 300, 260);
}
BENCHMARK(BM_Ellipses);

void BM_PieSlices(benchmark::State& state) {
  Surface s;
  // The centre is (250, 250), so the two end points lie straight right and straight up of it, and
  // the radii stand 90 degrees apart.
  for (auto _ : state) s.dc.Pie(100, 100, 400, 400, 400, 250, 250, 100);
}
BENCHMARK(BM_PieSlices);

void BM_Polygons(benchmark::State& state) {
  Surface s;
  std::vector<TPoint> pts;
  // A jagged top edge with y from 200 to 349, for example k = 5 gives (15, 235); the two points at
  // y = 470 turn it into an area shape.
  for (int k = 0; k < 200; ++k) pts.push_back(TPoint{k * 3, 200 + ((k * 37) % 150)});
  pts.push_back(TPoint{600, 470});
  pts.push_back(TPoint{0, 470});
  for (auto _ : state) s.dc.Polygon(pts.data(), pts.size());
}
BENCHMARK(BM_Polygons);

void BM_WidePolyline(benchmark::State& state) {
  Surface s;
  gdi::ExtPen p;
  p.Geometric = true;
  p.Width = 3;
  s.dc.SelectPen(p);
  std::vector<TPoint> pts;
  for (int k = 0; k < 100; ++k) pts.push_back(TPoint{k * 6, 200 + ((k * 53) % 200)});
  for (auto _ : state) s.dc.Polyline(pts.data(), pts.size());
}
BENCHMARK(BM_WidePolyline);

void BM_XorLines(benchmark::State& state) {
  Surface s;
  s.dc.SetRop2(gdi::RasterOp::XorPen);
  // Drawing the same line twice with XOR restores the pixels, so passes alternate between drawing
  // and erasing it.
  for (auto _ : state) {
    s.dc.MoveTo(10, 10);
    s.dc.LineTo(600, 300);
  }
}
BENCHMARK(BM_XorLines);

void BM_TextOut(benchmark::State& state) {
  Surface s;
  gdi::LogFont f;
  f.FaceName = state.range(0) ? "宋体" : "Arial";
  f.Escapement = static_cast<int>(state.range(1));
  s.dc.SelectFont(f);
  s.dc.SetBkMode(gdi::BackgroundMode::Transparent);
  const std::string text = state.range(0) ? "Plotvane 统计图组件" : "Sales 2024: 1,234.56";
  for (auto _ : state) s.dc.TextOut(100, 200, text);
}
// The first argument picks face and text together; the second is the angle in tenths of a degree,
// so 900 is vertical text.
BENCHMARK(BM_TextOut)->Args({0, 0})->Args({1, 0})->Args({0, 900});

void BM_TextExtent(benchmark::State& state) {
  Surface s;
  for (auto _ : state) benchmark::DoNotOptimize(s.dc.GetTextExtent("Axis label 12,345"));
}
BENCHMARK(BM_TextExtent);

void BM_ClipToEllipseAndFill(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    const gdi::Region e = gdi::Region::FromEllipse(TRect{50, 50, 450, 400});
    s.dc.SelectClipRgn(&e);
    s.dc.FillSolidRect(TRect{0, 0, 640, 480}, clRed);
    // A null region lifts the clip, so every pass starts unclipped.
    s.dc.SelectClipRgn(nullptr);
  }
}
BENCHMARK(BM_ClipToEllipseAndFill);

void BM_AlphaBlend(benchmark::State& state) {
  Surface s;
  TBitmap src(300, 200);
  src.Fill(clRed);
  for (auto _ : state) s.dc.AlphaBlend(TRect{50, 50, 350, 250}, src, TRect{0, 0, 300, 200}, 128);
  state.SetItemsProcessed(state.iterations() * 300 * 200);
}
BENCHMARK(BM_AlphaBlend);

void BM_SaveBmp(benchmark::State& state) {
  TBitmap b(640, 480);
  for (auto _ : state) benchmark::DoNotOptimize(b.SaveToBytes());
}
BENCHMARK(BM_SaveBmp);

}  // namespace
