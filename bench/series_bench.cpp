// Filling a series point by point: a million points through Add, alone and
// inside a chart (each point then asks the chart for a repaint), and the
// first statistics read after the burst.

#include <benchmark/benchmark.h>

#include "engine/DezEngine.h"

namespace {

using namespace plotvane;

constexpr int MillionPoints = 1000000;

// The argument is the number of points: time per point stays flat.
void BM_SeriesAdd(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TChartSeries series;
    for (int i = 0; i < points; ++i) series.Add(static_cast<double>(i % 977));
    benchmark::DoNotOptimize(series.Count());
  }
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_SeriesAdd)->Arg(10000)->Arg(100000)->Arg(MillionPoints)->Unit(benchmark::kMillisecond);

void BM_SeriesAddMillionInChart(benchmark::State& state) {
  for (auto _ : state) {
    TCustomAxisPanel chart;
    TChartSeries series;
    chart.AddSeries(&series);
    for (int i = 0; i < MillionPoints; ++i) series.Add(static_cast<double>(i % 977), {}, i % 10 ? clDefault : 0xFF);
    benchmark::DoNotOptimize(series.Count());
  }
  state.SetItemsProcessed(state.iterations() * MillionPoints);
}
BENCHMARK(BM_SeriesAddMillionInChart)->Unit(benchmark::kMillisecond);

void BM_SeriesStatisticsAfterMillion(benchmark::State& state) {
  TChartSeries series;
  for (int i = 0; i < MillionPoints; ++i) series.Add(static_cast<double>(i % 977) - 400);
  for (auto _ : state) {
    series.YValues().SetValue(0, 1);  // one change: the next read recomputes once
    benchmark::DoNotOptimize(series.YValues().MaxValue() + series.YValues().TotalAbs());
  }
  state.SetItemsProcessed(state.iterations() * MillionPoints);
}
BENCHMARK(BM_SeriesStatisticsAfterMillion)->Unit(benchmark::kMillisecond);

}  // namespace
