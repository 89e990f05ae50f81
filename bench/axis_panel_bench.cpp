// A whole chart drawn by the axis panel: five series of 2,000 points with
// both axes, labels and grids at 1280 x 960, and three of 12 at 320 x 240,
// beside the same panel drawing only its background.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/chart_bench.h"
#include "engine/DezEngine.h"

namespace {

using namespace plotvane;
using bench::StartChartUnits;
using bench::TBareableAxisPanel;

// A series that joins its points with lines in its colour.
class TLineTestSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  void DrawValue(int ValueIndex) override {
    TCanvas3D& canvas = ParentChart()->Canvas();
    const int x = CalcXPos(XValues().Value(ValueIndex));
    const int y = CalcYPos(YValues().Value(ValueIndex));
    if (ValueIndex == FirstVisibleIndex()) {
      canvas.Pen().SetColor(SeriesColor());
      canvas.MoveTo(x, y);
    } else {
      canvas.LineTo(x, y);
    }
  }
};

void DrawChart(benchmark::State& state, int Width, int Height, int SeriesCount, int Points, bool Bare) {
  StartChartUnits();
  TBareableAxisPanel chart(Bare);
  chart.SetBounds(0, 0, Width, Height);
  chart.SetView3D(false);
  for (int s = 0; s < SeriesCount; ++s) {
    auto* series = chart.CreateSeries<TLineTestSeries>();
    for (int i = 0; i < Points; ++i) series->AddXY(i, 100 * s + 50 * std::sin(i * 0.01 * (s + 1)));
  }
  chart.LeftAxis()->Title().SetCaption("Values");
  chart.BottomAxis()->Title().SetCaption("Points");
  chart.LeftAxis()->SetLabelStyle(talValue);
  chart.BottomAxis()->SetLabelStyle(talValue);
  for (auto _ : state) {
    auto bitmap = chart.PaintToNewBitmap(clWhite, TRect{0, 0, Width, Height}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * SeriesCount * Points);
}

void BM_AxisPanelChart5x2000At1280x960(benchmark::State& state) { DrawChart(state, 1280, 960, 5, 2000, false); }
void BM_AxisPanelBare1280x960(benchmark::State& state) { DrawChart(state, 1280, 960, 5, 2000, true); }
void BM_AxisPanelChart3x12At320x240(benchmark::State& state) { DrawChart(state, 320, 240, 3, 12, false); }
void BM_AxisPanelBare320x240(benchmark::State& state) { DrawChart(state, 320, 240, 3, 12, true); }

BENCHMARK(BM_AxisPanelChart5x2000At1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxisPanelBare1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxisPanelChart3x12At320x240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxisPanelBare320x240)->Unit(benchmark::kMillisecond);

}  // namespace
