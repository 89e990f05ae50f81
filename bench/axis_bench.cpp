// Mapping values to pixels along an axis: linear, logarithmic and inverted.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/axis/axis.h"
#include "engine/panel/panel_extended.h"

namespace {

using namespace plotvane;

// Times ValueToPixel over a million doubles and, in the second half, whole paintings of a panel
// with two axes beside its bare background. In both halves the panel, axes and data are set up
// before the timed loop, so setup cost stays out of the result. The BM_ functions only choose
// flags and sizes.
void MapMillion(benchmark::State& state, bool Logarithmic, bool Inverted) {
  TCustomDezPanelExtended panel;
  panel.SetChartRect(TRect{40, 20, 1240, 940});
  panel.RecalcChartRect();
  TChartAxis axis(panel);
  axis.SetHorizontal(true);
  axis.SetMinMax(1, 1e6);
  axis.SetLogarithmic(Logarithmic);
  axis.SetInverted(Inverted);
  // Both calls follow the last setter, so they work from the final range, scale and direction;
  // DrawContents below keeps the same order.
  axis.ApplyAutoRange();
  axis.RecalcPositions();
  std::vector<double> values(1000000);
  // Starting at 1 keeps zero and negatives away from the logarithmic case. The last value is 1 +
  // 999999 * 1.7 = 1699999.3, so from i = 588235 on the values lie beyond the maximum of 1e6 set
  // above.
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

namespace {

using namespace plotvane;

// A panel that lays out and draws a left and a bottom axis with value
// labels and grids, or (Bare) only its background.
class TAxisBenchPanel : public TCustomDezPanelExtended {
 public:
  TAxisBenchPanel(int Width, int Height, bool Bare) : left(*this), bottom(*this), bare(Bare) {
    SetBounds(0, 0, Width, Height);
    SetView3D(false);
    bottom.SetHorizontal(true);
    left.SetMinMax(-250, 1250);
    bottom.SetMinMax(0, 2000);
    left.SetLabelStyle(talValue);
    bottom.SetLabelStyle(talValue);
    left.Title().SetCaption("Values");
    left.Title().SetAngle(90);
    bottom.Title().SetCaption("Points");
  }
  void DrawContents(const TRect& Bounds) override {
    PaintBackground(Bounds);
    if (bare) return;
    // Both axes reserve room from this one rectangle, left first, so bottom starts from what left
    // has made of it.
    TRect r = ChartRect();
    for (TChartAxis* a : {&left, &bottom}) {
      a->ApplyAutoRange();
      a->RecalcPositions();
      a->ReserveRoom(r, true);
    }
    // The first pass computed positions for the earlier rectangle. Once r is stored they must be
    // computed again, or the axes would be drawn for the old area.
    SetChartRect(r);
    RecalcChartRect();
    for (TChartAxis* a : {&left, &bottom}) {
      a->RecalcPositions();
      a->DrawAxis(true);
    }
  }
  TChartAxis left;
  TChartAxis bottom;
  bool bare;
};

void DrawAxes(benchmark::State& state, int Width, int Height, bool Bare) {
  TAxisBenchPanel panel(Width, Height, Bare);
  for (auto _ : state) {
    // The bitmap is freed at the end of each iteration, so making and releasing it counts in the
    // time. The bare cases pay that too, which leaves axis layout and drawing as the difference.
    auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, Width, Height}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
}

void BM_AxesDraw1280x960(benchmark::State& state) { DrawAxes(state, 1280, 960, false); }
void BM_AxesBarePanel1280x960(benchmark::State& state) { DrawAxes(state, 1280, 960, true); }
void BM_AxesDraw320x240(benchmark::State& state) { DrawAxes(state, 320, 240, false); }
void BM_AxesBarePanel320x240(benchmark::State& state) { DrawAxes(state, 320, 240, true); }

BENCHMARK(BM_AxesDraw1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxesBarePanel1280x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxesDraw320x240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxesBarePanel320x240)->Unit(benchmark::kMillisecond);

}  // namespace
