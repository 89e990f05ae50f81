// The raster canvas on a chart-sized picture: gradient fills by direction,
// the 3D solids, a 3D pie, text with its effects, and the projection.

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <span>

#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace plotvane {
namespace {

// One buffered chart of 400 x 300 (the component's default is 320 x 240).
struct BenchChart {
  // Members are destroyed in reverse order, so the canvas goes first, while the bitmap and options
  // whose addresses BeginDraw received still exist. Keep canvas declared last.
  TBitmap screen{400, 300};
  TView3DOptions options;
  TDezCanvas3D canvas;
  explicit BenchChart(bool is3D, bool orthogonal = true) {
    DezCanvasInitialize();
    options.SetOrthogonal(orthogonal);
    canvas.BeginDraw(&screen.Canvas(), &options, clWhite, is3D, TRect{0, 0, 400, 300});
    canvas.ResetToDefaults();
    // The inner rectangle is inset 20 pixels on each side, leaving 360 x 260 of the 400 x 300
    // picture.
    canvas.CalcProjection(60, TRect{0, 0, 400, 300}, TRect{20, 20, 380, 280});
  }
};

void BM_FillGradient(benchmark::State& state) {
  BenchChart chart(false);
  // The benchmark argument is the enum's own numeric value, so the number after the slash in the
  // results names the direction.
  const auto direction = static_cast<TGradientDirection>(state.range(0));
  for (auto _ : state) {
    chart.canvas.FillGradient(TRect{0, 0, 400, 300}, clYellow, clNavy, direction, 50);
    benchmark::DoNotOptimize(chart.canvas.Bitmap());
  }
  // One iteration covers 400 * 300 = 120,000 pixels, so the reported item rate is pixels per
  // second.
  state.SetItemsProcessed(state.iterations() * 400 * 300);
}
// DenseRange steps by one and includes both ends, so every value from gdTopBottom to
// gdDiagonalDown is run.
BENCHMARK(BM_FillGradient)->DenseRange(gdTopBottom, gdDiagonalDown)->Unit(benchmark::kMicrosecond);

void BM_FillGradientBalanced(benchmark::State& state) {
  BenchChart chart(false);
  for (auto _ : state) {
    // Differs from the gdTopBottom run of BM_FillGradient only in the last argument, 80 instead of
    // 50, so the two times compare directly.
    chart.canvas.FillGradient(TRect{0, 0, 400, 300}, clYellow, clNavy, gdTopBottom, 80);
    benchmark::DoNotOptimize(chart.canvas.Bitmap());
  }
}
BENCHMARK(BM_FillGradientBalanced)->Unit(benchmark::kMicrosecond);

// A radial gradient over the whole chart: /0 draws every ring as a device
// ellipse (as before the one-pass fill), /1 the raster canvas's one pass.
struct EllipseRingsCanvas : TDezCanvas3D {
  bool FillRadialRings(const TRect&, double, double, double, std::span<const TColor>, TColor) override {
    return false;
  }
};

// Sets up by hand what BenchChart does, because BenchChart holds its canvas by value and could not
// take the overriding subclass. There is no CalcProjection call here.
void BM_DrawRadial(benchmark::State& state) {
  DezCanvasInitialize();
  TBitmap screen{400, 300};
  TView3DOptions options;
  std::unique_ptr<TDezCanvas3D> canvas =
      state.range(0) != 0 ? std::make_unique<TDezCanvas3D>() : std::make_unique<EllipseRingsCanvas>();
  canvas->BeginDraw(&screen.Canvas(), &options, clWhite, false, TRect{0, 0, 400, 300});
  canvas->ResetToDefaults();
  TCustomDezGradient gradient;
  gradient.SetStartColor(clYellow);
  gradient.SetEndColor(clNavy);
  for (auto _ : state) {
    gradient.DrawRadial(*canvas, TRect{0, 0, 400, 300});
    benchmark::DoNotOptimize(canvas->Bitmap());
  }
  state.SetItemsProcessed(state.iterations() * 400 * 300);
}
BENCHMARK(BM_DrawRadial)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Cube(benchmark::State& state) {
  // Argument 1 gives the orthogonal view and 0 the other one; BM_Cylinder and BM_ProjectPoint read
  // theirs the same way.
  BenchChart chart(true, state.range(0) != 0);
  chart.canvas.Brush().SetColor(clRed);
  // The six numbers are those given to Cylinder and Pyramid, but with 160 ahead of 80.
  for (auto _ : state) chart.canvas.Cube(100, 160, 80, 260, 10, 50, true);
}
BENCHMARK(BM_Cube)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Cylinder(benchmark::State& state) {
  BenchChart chart(true, state.range(0) != 0);
  chart.canvas.Brush().SetColor(clGreen);
  for (auto _ : state) chart.canvas.Cylinder(true, 100, 80, 160, 260, 10, 50, true);
}
BENCHMARK(BM_Cylinder)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Pyramid(benchmark::State& state) {
  BenchChart chart(true);
  chart.canvas.Brush().SetColor(clBlue);
  for (auto _ : state) chart.canvas.Pyramid(true, 100, 80, 160, 260, 10, 50, true);
}
BENCHMARK(BM_Pyramid)->Unit(benchmark::kMicrosecond);

void BM_Pie3D(benchmark::State& state) {
  BenchChart chart(true, false);
  chart.canvas.Brush().SetColor(clTeal);
  for (auto _ : state) {
    // Only the next to last number varies between runs, 0 or 50; the rest of the pie stays the
    // same.
    chart.canvas.Pie3D(200, 150, 120, 80, 0, 30, 0.2, 2.0, true, true, static_cast<int>(state.range(0)), nullptr);
  }
}
BENCHMARK(BM_Pie3D)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_Ellipse3DRotated(benchmark::State& state) {
  BenchChart chart(true, false);
  chart.canvas.Brush().SetColor(clPurple);
  for (auto _ : state) chart.canvas.Ellipse3D(150, 100, 250, 200, 20);
}
BENCHMARK(BM_Ellipse3DRotated)->Unit(benchmark::kMicrosecond);

void BM_TextOut(benchmark::State& state) {
  BenchChart chart(false);
  TDezFont font;
  font.SetSize(12);
  // At most one effect is switched on per run, so the difference from run 0 is the cost of that
  // effect alone.
  switch (state.range(0)) {
    case 1:
      font.Shadow().SetSize(2);
      break;
    case 2:
      font.OutLine().SetVisible(true);
      break;
    case 3:
      font.Gradient().SetVisible(true);
      break;
    default:
      break;
  }
  // Applied once, after the effect is set and before the loop, so the timing covers TextOut only.
  chart.canvas.ApplyFont(font);
  for (auto _ : state) chart.canvas.TextOut(20, 100, "Sales 2024: 1,234.5");
}
// 0 plain, 1 shadow, 2 outline, 3 gradient.
BENCHMARK(BM_TextOut)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RotatedTextOut(benchmark::State& state) {
  BenchChart chart(false);
  TDezFont font;
  font.SetSize(10);
  chart.canvas.ApplyFont(font);
  for (auto _ : state) chart.canvas.RotatedTextOut(200, 200, "Axis title", 90);
}
BENCHMARK(BM_RotatedTextOut)->Unit(benchmark::kMicrosecond);

void BM_ProjectPoint(benchmark::State& state) {
  BenchChart chart(true, state.range(0) != 0);
  // Set after the constructor has already called BeginDraw and CalcProjection, and for both
  // arguments.
  chart.options.SetPerspective(15);
  int x = 0;
  for (auto _ : state) {
    // The mask cycles x through 0 to 511 (512 & 511 is 0 again), so the input changes on each call
    // and the result cannot be computed once and reused.
    benchmark::DoNotOptimize(chart.canvas.ProjectPoint(x & 511, 77, 30));
    ++x;
  }
}
// With no Unit call the times are in nanoseconds, the library's default, unlike the microseconds
// of the drawing benchmarks above.
BENCHMARK(BM_ProjectPoint)->Arg(1)->Arg(0);

}  // namespace
}  // namespace plotvane
