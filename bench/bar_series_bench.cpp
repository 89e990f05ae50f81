// Bar charts drawn whole by the axis panel: three series of 12 bars with
// value marks at 320 x 240, and three series of 2,000 bars at 1280 x 960,
// flat and in 3D, beside the same panel drawing only its background; and a
// self-stacked series of 10^6 points laid out and drawn.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/chart_bench.h"
#include "engine/Series.h"

namespace {

using namespace plotvane;
using bench::StartChartUnits;
using bench::TBareableAxisPanel;

// Builds a chart of three bar series once, then times painting it into a fresh bitmap on each
// iteration. The wrappers below vary size, bar count, marks, 3D and stacking through the
// arguments, and the bare runs keep the same series so that only the drawing differs.
// StartChartUnits comes before the panel is made. The self-stacked case at the end has its own
// setup with a single series.
void DrawBars(benchmark::State& state, int Width, int Height, int Points, bool Marks, bool View3D, bool Bare,
              TMultiBar Mode = mbSide) {
  StartChartUnits();
  TBareableAxisPanel chart(Bare);
  chart.SetBounds(0, 0, Width, Height);
  chart.SetView3D(View3D);
  for (int s = 0; s < 3; ++s) {
    auto* series = chart.CreateSeries<TBarSeries>();
    series->Marks().SetVisible(Marks);
    series->Marks().SetStyle(smsValue);
    // Rounding gives whole values from 10 to 90, and s changes the wave's frequency: s = 1, i = 5
    // gives 50 + 40 * sin(1.0) = 83.66, stored as 84.
    for (int i = 0; i < Points; ++i) series->Add(std::round(50 + 40 * std::sin(i * 0.1 * (s + 1))));
  }
  // The mode is set on the first series only, after all three exist. The cast holds because every
  // series in this chart was created as TBarSeries.
  static_cast<TBarSeries*>(chart.SeriesList()[0])->SetMultiBar(Mode);
  for (auto _ : state) {
    auto bitmap = chart.PaintToNewBitmap(clWhite, TRect{0, 0, Width, Height}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
  // One painting counts 36 items for 12 points and 6000 for 2000. Bare runs report the same count,
  // so compare them by time.
  state.SetItemsProcessed(state.iterations() * 3 * Points);
}

// The three flags are Marks, View3D and Bare, in that order.
void BM_Bars3x12MarksAt320x240(benchmark::State& s) { DrawBars(s, 320, 240, 12, true, false, false); }
void BM_Bars3x12MarksAt320x240In3D(benchmark::State& s) { DrawBars(s, 320, 240, 12, true, true, false); }
void BM_BarsBare320x240(benchmark::State& s) { DrawBars(s, 320, 240, 12, true, false, true); }
// 6000 bars share at most 1280 pixel columns, more than four to a column.
void BM_Bars3x2000At1280x960(benchmark::State& s) { DrawBars(s, 1280, 960, 2000, false, false, false); }
void BM_Bars3x2000At1280x960In3D(benchmark::State& s) { DrawBars(s, 1280, 960, 2000, false, true, false); }
void BM_Bars3x2000StackedAt1280x960(benchmark::State& s) {
  DrawBars(s, 1280, 960, 2000, false, false, false, mbStacked);
}
void BM_BarsBare1280x960(benchmark::State& s) { DrawBars(s, 1280, 960, 2000, false, false, true); }

BENCHMARK(BM_Bars3x12MarksAt320x240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars3x12MarksAt320x240In3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsBare320x240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars3x2000At1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars3x2000At1280x960In3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars3x2000StackedAt1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsBare1280x960)->Unit(benchmark::kMillisecond);

// One self-stacked series of 10^6 points: axis range and one drawing.
void BM_SelfStacked1e6At1280x960(benchmark::State& state) {
  StartChartUnits();
  TBareableAxisPanel chart(false);
  chart.SetBounds(0, 0, 1280, 960);
  chart.SetView3D(false);
  auto* series = chart.CreateSeries<TBarSeries>();
  series->Marks().SetVisible(false);
  series->SetMultiBar(mbSelfStack);
  // Values cycle from 1 to 7 and add up to 142857 * 28 + 1 = 3999997.
  for (int i = 0; i < 1000000; ++i) series->Add(1 + i % 7);
  for (auto _ : state) {
    auto bitmap = chart.PaintToNewBitmap(clWhite, TRect{0, 0, 1280, 960}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
// A fixed count of two keeps the library from choosing its own number of these million-point
// paintings.
BENCHMARK(BM_SelfStacked1e6At1280x960)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
