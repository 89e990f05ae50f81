// Series that feed one another: sorting a source costs the series it feeds
// one reload, and clearing sources or reloading a diamond of links grows
// linearly with the number of links.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/chart_bench.h"
#include "engine/DezEngine.h"
#include "engine/series/series_source.h"

namespace {

using namespace plotvane;

class TCountingSeries : public TChartSeries {
 public:
  void LoadFromSeries(TChartSeries* Source) override {
    ++loads;
    TChartSeries::LoadFromSeries(Source);
  }
  long loads = 0;
};

// Fills Series with Points values in a scrambled order.
void FillScrambled(TChartSeries& Series, int Points) {
  Series.BeginUpdate();
  for (int i = 0; i < Points; ++i) Series.Add(static_cast<double>((i * 7919) % Points), {}, i % 3 ? clDefault : 0xFF);
  Series.EndUpdate();
}

// A 10,000-point source sorted by its values while it feeds another
// series: the "reloads" counter is the fed series' reloads per sort.
void BM_SortSourceThatFeeds(benchmark::State& state) {
  bench::StartChartUnits();
  const int points = static_cast<int>(state.range(0));
  TCustomAxisPanel chart;
  TChartSeries source;
  TCountingSeries fed;
  chart.AddSeries(&source);
  chart.AddSeries(&fed);
  source.XValues().SetOrder(loNone);
  fed.XValues().SetOrder(loNone);
  fed.SetDataSource(&source);
  source.YValues().SetOrder(loAscending);
  long reloads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    source.RemoveAllPoints();
    FillScrambled(source, points);
    fed.loads = 0;
    state.ResumeTiming();
    source.YValues().Sort();
    reloads += fed.loads;
  }
  state.counters["reloads"] = benchmark::Counter(static_cast<double>(reloads), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * points);
  chart.RemoveSeries(&fed);
  chart.RemoveSeries(&source);
}
BENCHMARK(BM_SortSourceThatFeeds)->Arg(10000)->Unit(benchmark::kMillisecond);

// One series with many source series drops them all: time per source stays
// flat as the count grows.
void BM_ClearManySources(benchmark::State& state) {
  bench::StartChartUnits();
  const int count = static_cast<int>(state.range(0));
  TCustomAxisPanel chart;
  std::vector<std::unique_ptr<TChartSeries>> sources;
  for (int i = 0; i < count; ++i) {
    sources.push_back(std::make_unique<TChartSeries>());
    sources.back()->Add(i);
  }
  TChartSeries fed;
  chart.AddSeries(&fed);
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& s : sources) fed.DataSources().Add(s.get());
    state.ResumeTiming();
    fed.SetDataSource(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * count);
  chart.RemoveSeries(&fed);
}
BENCHMARK(BM_ClearManySources)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMicrosecond);

// One source that feeds many series is cleared, then freed: time per fed
// series stays flat.
void BM_ClearAndFreeSourceFeedingMany(benchmark::State& state) {
  bench::StartChartUnits();
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<TChartSeries>> fed;
  for (int i = 0; i < count; ++i) fed.push_back(std::make_unique<TChartSeries>());
  for (auto _ : state) {
    state.PauseTiming();
    auto source = std::make_unique<TChartSeries>();
    source->Add(1);
    for (const auto& f : fed) {
      f->DataSources().Add(source.get());
      f->Add(1);
    }
    state.ResumeTiming();
    source->RemoveAllPoints();
    source.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ClearAndFreeSourceFeedingMany)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMicrosecond);

// A diamond: one source feeds Width series, each of which feeds one last
// series. A reload of the source reloads each middle series once and the
// last series once per middle series: time per link stays flat.
void BM_DiamondOfLinks(benchmark::State& state) {
  bench::StartChartUnits();
  const int width = static_cast<int>(state.range(0));
  constexpr int Points = 16;
  TCustomAxisPanel chart;
  TChartSeries top;
  chart.AddSeries(&top);
  std::vector<std::unique_ptr<TChartSeries>> middle;
  TChartSeries bottom;
  chart.AddSeries(&bottom);
  for (int i = 0; i < width; ++i) {
    middle.push_back(std::make_unique<TChartSeries>());
    chart.AddSeries(middle.back().get());
    middle.back()->SetDataSource(&top);
    bottom.AddDataSource(middle.back().get());
  }
  for (int i = 0; i < Points; ++i) top.Add(i);
  for (auto _ : state) {
    top.BeginUpdate();
    top.EndUpdate();
    benchmark::DoNotOptimize(bottom.Count());
  }
  state.SetItemsProcessed(state.iterations() * width);
  chart.FreeAllSeries();
}
BENCHMARK(BM_DiamondOfLinks)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

}  // namespace
