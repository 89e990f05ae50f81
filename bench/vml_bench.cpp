// VML output: a chart panel's page, and the element lines themselves.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/chart_bench.h"
#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "server/DezVMLCanvas.h"

namespace {

using namespace plotvane;
using bench::StartChartUnits;

void BM_VmlPanelPage(benchmark::State& state) {
  StartChartUnits();
  bench::TTitledBenchPanel panel;
  for (auto _ : state) {
    TVMLExportFormat format;
    format.SetPanel(&panel);
    auto page = format.BuildVmlPage();
    benchmark::DoNotOptimize(page.get());
  }
}
BENCHMARK(BM_VmlPanelPage);

// A thousand each of rectangles, dashed lines and polygons of 8 points.
void BM_VmlElements(benchmark::State& state) {
  StartChartUnits();
  TBitmap target(4, 4);
  const TPoint points[] = {{0, 0}, {10, 0}, {20, 5}, {30, 10}, {30, 20}, {20, 30}, {10, 25}, {0, 10}};
  for (auto _ : state) {
    TStringList lines;
    TVMLCanvas canvas(lines);
    canvas.BeginDraw(&target.Canvas(), nullptr, clWhite, false, TRect{0, 0, 320, 240});
    canvas.Pen().SetStyle(psDash);
    for (int i = 0; i < 1000; ++i) {
      canvas.Rectangle(i, i, i + 50, i + 40);
      canvas.DrawLine(i, 0, 0, i);
      canvas.Polygon(points);
    }
    canvas.EndDraw(&target.Canvas(), &target.Canvas(), TRect{0, 0, 320, 240});
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_VmlElements);

}  // namespace
