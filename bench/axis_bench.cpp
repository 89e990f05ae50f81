// Mapping values to pixels along an axis: linear, logarithmic and inverted.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/axis.h"
#include "engine/panel_extended.h"

namespace {

using namespace plotvane;

void MapMillion(benchmark::State& state, bool Logarithmic, bool Inverted) {
  TCustomDezPanelExtended panel;
  panel.SetChartRect(TRect{40, 20, 1240, 940});
  panel.RecalcChartRect();
  TChartAxis axis(panel);
  axis.SetHorizontal(true);
  axis.SetMinMax(1, 1e6);
  axis.SetLogarithmic(Logarithmic);
  axis.SetInverted(Inverted);
  axis.ApplyAutoRange();
  axis.RecalcPositions();
  std::vector<double> values(1000000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1 + static_cast<double>(i) * 1.7;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (double v : values) sum += axis.ValueToPixel(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_AxisMapMillionLinear(benchmark::State& state) { MapMillion(state, false, false); }
void BM_AxisMapMillionInverted(benchmark::State& state) { MapMillion(state, false, true); }
void BM_AxisMapMillionLogarithmic(benchmark::State& state) { MapMillion(state, true, false); }

BENCHMARK(BM_AxisMapMillionLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxisMapMillionInverted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxisMapMillionLogarithmic)->Unit(benchmark::kMillisecond);

}  // namespace
